/*
 * Drives the report preview window like a user, with mouse clicks and key presses on widgets
 * looked up by object name, over a small report written to a temporary folder. The report is
 * loaded, given its dataset and prepared, and the prepared pages are handed to a PreviewWindow for
 * paging, searching, zooming and PDF export. At the end the report opens its own modal preview,
 * which a timer closes.
 */
#include "PdfText.h"
#include "QStringPrinter.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/Report.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zudu::report;

namespace {

// A three-page listing: one row per page through page breaks forced by group headers.
MemoryDataset pagesFixture() {
    MemoryDataset ds({"GRUPO", "NOME"});
    // Every row has its own group value, so each one starts a new page. The group name appears in
    // the header and in the row text, which gives a search two hits per page.
    for (const char* g : {"PRIMEIRO", "SEGUNDO", "TERCEIRO"})
        ds.addRow({g, QStringLiteral("linha do grupo %1").arg(g)});
    return ds;
}

// The dataset name D must match the one passed to setDataset. The &quot; entities become the
// quotes around the field name once the XML is read.
const char* kTemplate = R"(<report version="1" title="Teste de visualização">
  <page><band type="groupHeader" name="G" height="8" startNewPage="true" condition="D.&quot;GRUPO&quot;">
    <text name="g" x="0" y="0" width="100" height="8" size="12" style="bold">Grupo [D."GRUPO"]</text></band>
  <band type="masterData" name="M" dataset="D" height="6"><text name="n" x="0" y="0" width="100" height="6">[D."NOME"]</text></band>
  <band type="pageFooter" name="F" height="6"><text name="p" x="0" y="0" width="190" height="6" halign="right">Página [Page#] de [TotalPages#]</text></band>
  </page></report>)";

} // namespace

TEST(PreviewWindow, PagesFindsAndExports) {
    QTemporaryDir tmp;
    QFile f(tmp.filePath("paginas.fr3"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(kTemplate));
    // The file has to be closed before load reads it, so that the buffered text is on disk.
    f.close();
    MemoryDataset data = pagesFixture();
    Report report;
    ASSERT_TRUE(report.load(tmp.path(), "paginas.fr3"));
    report.setDataset("D", &data);
    ASSERT_TRUE(report.prepare()) << report.errorString().toStdString();

    PreviewWindow window(report.prepared());
    window.show();
    // The window must be on screen before simulated clicks and keys are sent to it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(window.isModal());
    EXPECT_EQ(window.pageCount(), 3);
    EXPECT_EQ(window.findChild<QLabel*>("lblTotal")->text(), "de 3");

    QTest::mouseClick(window.findChild<QPushButton*>("btnUltima"), Qt::LeftButton);
    // currentPage() counts from 0 and the spin box from 1, so the last of three pages is 2 here
    // and 3 there.
    EXPECT_EQ(window.currentPage(), 2);
    EXPECT_EQ(window.findChild<QSpinBox*>("spnPagina")->value(), 3);
    QTest::mouseClick(window.findChild<QPushButton*>("btnAnterior"), Qt::LeftButton);
    EXPECT_EQ(window.currentPage(), 1);
    QTest::keyClick(&window, Qt::Key_PageDown);
    EXPECT_EQ(window.currentPage(), 2);

    auto* find = window.findChild<QLineEdit*>("edtLocalizar");
    find->setFocus();
    // Lower-case input must find "Grupo SEGUNDO". The window stands on the last page, so the
    // search must also reach pages before the current one.
    QTest::keyClicks(find, "grupo segundo");
    QTest::keyClick(find, Qt::Key_Return);
    EXPECT_EQ(window.currentPage(), 1);
    QTest::keyClick(find, Qt::Key_Return); // the row text of the same group is the next hit
    EXPECT_EQ(window.currentPage(), 1);
    // Taken while the second hit is current, and saved only when the environment variable names a
    // folder.
    const QImage found = window.grab().toImage();
    if (qEnvironmentVariableIsSet("ZUDU_REPORT_SHOTS"))
        found.save(qEnvironmentVariable("ZUDU_REPORT_SHOTS") + "/preview.png");
    EXPECT_FALSE(window.findNext("não existe"));
    EXPECT_TRUE(window.findChild<QLabel*>("lblStatus")
                    ->text()
                    .contains(QString::fromUtf8("não encontrado")));

    EXPECT_FALSE(found.isNull());
    EXPECT_GT(window.zoom(), 1.0); // opens fitted to the page width of a 1000 px window
    window.setZoom(0.5);
    EXPECT_DOUBLE_EQ(window.zoom(), 0.5);

    const QString pdf = tmp.filePath("visualizacao.pdf");
    ASSERT_TRUE(window.exportTo(pdf));
    const QString text = zudu::test::pdfText(pdf, false);
    EXPECT_TRUE(text.contains(QString::fromUtf8("Página 3 de 3")));
    EXPECT_TRUE(text.contains("Grupo TERCEIRO"));

    QTest::mouseClick(window.findChild<QPushButton*>("btnFechar"), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());

    // The report's own preview is modal: it returns once the user closes it.
    QWidget* shown = nullptr;
    // preview() blocks in its own event loop, so the closing must be queued before the call. The
    // timer fires once that loop runs and finds the open window as the active modal widget.
    QTimer::singleShot(0, [&] {
        shown = QApplication::activeModalWidget();
        if (shown)
            shown->close();
    });
    EXPECT_TRUE(report.preview(nullptr));
    // Still null if no modal window was open when the timer fired.
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->objectName(), "frmPreview");
}
