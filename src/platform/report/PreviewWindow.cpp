/*
 * Shows a prepared report page by page in a modal dialog, with zoom, text search, printing and PDF
 * export. Toolbar and shortcuts change page_, zoom_ or the last search hit, and updatePage then
 * pushes that state to the PageView and the page box. PageView draws the one current page through
 * paintPage, the same routine that serves PDF and printer. The pages are read in place from the
 * caller's report and never copied or altered.
 */
#include "platform/report/PreviewWindow.h"

#include "platform/report/Painter.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zudu::report {

namespace {
// Pixels per mm at 100 %, taking the screen as 96 dpi: a 210 mm wide sheet is about 794 px.
constexpr double kScreenPxPerMm = 96 / 25.4;
constexpr double kPageGap = 12; // px around the sheet
// Positions match the first entries of the zoom box. The two entries after them, 5 and 6, fit the
// page width and the whole page.
const double kZoomSteps[] = {0.5, 0.75, 1, 1.5, 2};
} // namespace

// The sheet inside the scroll area. It keeps a bare pointer to the page, so the page has to live
// until another show() replaces it.
class PageView : public QWidget {
public:
    explicit PageView(QWidget* parent) : QWidget(parent) {}

    // Hides QWidget::show() and does not make the widget visible. The highlight is in page
    // millimetres, and a null rectangle means none. The fixed size, sheet plus gaps, is what the
    // scroll area takes its scroll range from.
    void show(const PreparedPage* page, double zoom, QRectF highlight) {
        page_ = page;
        zoom_ = zoom;
        highlight_ = highlight;
        const QSizeF size = page ? page->size * pxPerMm() : QSizeF();
        setFixedSize(int(size.width() + 2 * kPageGap), int(size.height() + 2 * kPageGap));
        update();
    }
    double pxPerMm() const { return kScreenPxPerMm * zoom_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0x80, 0x80, 0x80));
        if (!page_)
            return;
        const QRectF sheet(kPageGap, kPageGap, page_->size.width() * pxPerMm(),
                           page_->size.height() * pxPerMm());
        p.fillRect(sheet.translated(3, 3), QColor(0x50, 0x50, 0x50));
        p.fillRect(sheet, Qt::white);
        // paintPage expects the origin at the paper's corner. The highlight below uses the same
        // shifted origin and comes last, half transparent, so the found text shows through.
        p.translate(sheet.topLeft());
        paintPage(p, *page_, pxPerMm());
        if (!highlight_.isNull()) {
            const QRectF r(highlight_.topLeft() * pxPerMm(), highlight_.size() * pxPerMm());
            p.fillRect(r, QColor(255, 220, 0, 90));
            p.setPen(QPen(QColor(230, 120, 0), 1.5));
            p.drawRect(r);
        }
    }

private:
    const PreparedPage* page_ = nullptr;
    double zoom_ = 1;
    QRectF highlight_;
};

PreviewWindow::PreviewWindow(const PreparedReport& report, QWidget* parent)
    : QDialog(parent), report_(report) {
    setObjectName("frmPreview");
    setWindowTitle(report.title.isEmpty() ? QStringLiteral("Visualização do relatório")
                                          : QStringLiteral("Visualização - %1").arg(report.title));
    setModal(true);
    resize(1000, 760);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    // Runs before scroll_ and view_ exist, so nothing in it may trigger showPage or updatePage.
    buildToolbar(bar);
    layout->addLayout(bar);
    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    view_ = new PageView(scroll_);
    scroll_->setWidget(view_);
    layout->addWidget(scroll_, 1);
    lblStatus_ = new QLabel(this);
    lblStatus_->setObjectName("lblStatus");
    layout->addWidget(lblStatus_);
    // Stepping past either end is harmless here, since showPage clamps the index.
    new QShortcut(QKeySequence::MoveToNextPage, this, [this] { showPage(page_ + 1); });
    new QShortcut(QKeySequence::MoveToPreviousPage, this, [this] { showPage(page_ - 1); });
    new QShortcut(QKeySequence::Find, this, [this] { edtLocalizar_->setFocus(); });
    updatePage();
}

void PreviewWindow::buildToolbar(QHBoxLayout* bar) {
    // The slot may be a lambda or a member function pointer, since both go straight to connect().
    auto button = [&](const char* name, const QString& caption, auto slot) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        // Buttons in a dialog are auto-default, so Enter in the search field would otherwise also
        // click one of them.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        bar->addWidget(b);
        return b;
    };
    button("btnPrimeira", QStringLiteral("Primeira"), [this] { showPage(0); });
    button("btnAnterior", QStringLiteral("Anterior"), [this] { showPage(page_ - 1); });
    spnPagina_ = new QSpinBox(this);
    spnPagina_->setObjectName("spnPagina");
    // Set before connecting: raising the box from its initial 0 to 1 emits valueChanged, which
    // would reach showPage while view_ is still null. The minimum of 1 keeps the range valid for
    // an empty report.
    spnPagina_->setRange(1, std::max(1, pageCount()));
    connect(spnPagina_, &QSpinBox::valueChanged, this, [this](int v) { showPage(v - 1); });
    bar->addWidget(spnPagina_);
    lblTotal_ = new QLabel(QStringLiteral("de %1").arg(pageCount()), this);
    lblTotal_->setObjectName("lblTotal");
    bar->addWidget(lblTotal_);
    button("btnProxima", QStringLiteral("Próxima"), [this] { showPage(page_ + 1); });
    button("btnUltima", QStringLiteral("Última"), [this] { showPage(pageCount() - 1); });
    cmbZoom_ = new QComboBox(this);
    cmbZoom_->setObjectName("cmbZoom");
    for (double z : kZoomSteps)
        cmbZoom_->addItem(QStringLiteral("%1%").arg(z * 100));
    cmbZoom_->addItem(QStringLiteral("Largura da página"));
    cmbZoom_->addItem(QStringLiteral("Página inteira"));
    cmbZoom_->setCurrentIndex(2);
    // activated fires only on a user's choice, so setCurrentIndex changes no zoom by itself. It
    // also fires when the same entry is picked again, which refits after the window was resized.
    connect(cmbZoom_, &QComboBox::activated, this, &PreviewWindow::applyZoomChoice);
    bar->addWidget(cmbZoom_);
    edtLocalizar_ = new QLineEdit(this);
    edtLocalizar_->setObjectName("edtLocalizar");
    edtLocalizar_->setPlaceholderText(QStringLiteral("Localizar texto"));
    edtLocalizar_->setMinimumWidth(160);
    connect(edtLocalizar_, &QLineEdit::returnPressed, this,
            [this] { findNext(edtLocalizar_->text()); });
    bar->addWidget(edtLocalizar_, 1);
    button("btnLocalizar", QStringLiteral("Localizar"),
           [this] { findNext(edtLocalizar_->text()); });
    button("btnImprimir", QStringLiteral("Imprimir"), &PreviewWindow::printWithDialog);
    button("btnExportarPdf", QStringLiteral("Exportar PDF"), &PreviewWindow::exportWithDialog);
    button("btnFechar", QStringLiteral("Fechar"), &QDialog::reject);
}

// Fits the page width on the first showing, when the layout has given the viewport its size.
// fitted_ keeps a later showing from discarding the zoom the user chose.
void PreviewWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (fitted_)
        return;
    fitted_ = true;
    const int pageWidth = int(std::size(kZoomSteps));
    cmbZoom_->setCurrentIndex(pageWidth);
    applyZoomChoice(pageWidth);
}

// Leaves the last search hit alone, so its highlight returns with its page and the next search
// goes on from there.
void PreviewWindow::showPage(int index) {
    if (pageCount() == 0)
        return;
    index = std::clamp(index, 0, pageCount() - 1);
    if (index == page_ && view_->isVisible())
        return;
    page_ = index;
    updatePage();
}

void PreviewWindow::setZoom(double zoom) {
    zoom_ = std::clamp(zoom, 0.1, 8.0);
    updatePage();
}

// Zoom at which the current page fills the viewport. The scroll bar's width is set aside even when
// no bar shows, so its appearance does not push the sheet out of view. With a 900 px viewport and
// a 16 px bar, 900 - 24 - 16 = 860 px remain, and a 794 px sheet gets about 1.08.
double PreviewWindow::fitZoom(bool wholePage) const {
    if (pageCount() == 0)
        return 1;
    const QSizeF paper = report_.pages[page_].size * kScreenPxPerMm;
    const int bar = scroll_->verticalScrollBar()->sizeHint().width();
    const QSize room =
        scroll_->viewport()->size() - QSize(int(2 * kPageGap) + bar, int(2 * kPageGap));
    const double byWidth = room.width() / paper.width();
    return wholePage ? std::min(byWidth, room.height() / paper.height()) : byWidth;
}

void PreviewWindow::applyZoomChoice(int index) {
    const int steps = int(std::size(kZoomSteps));
    setZoom(index < steps ? kZoomSteps[index] : fitZoom(index == steps + 1));
}

void PreviewWindow::updatePage() {
    QRectF highlight;
    // findItem_ indexes the items of findPage_, not of the shown page, so both have to be checked;
    // -1 means no hit.
    if (findItem_ >= 0 && findPage_ == page_)
        highlight = report_.pages[page_].items[findItem_].rect;
    view_->show(pageCount() ? &report_.pages[page_] : nullptr, zoom_, highlight);
    // Keeps setValue from coming back through valueChanged into showPage.
    const QSignalBlocker block(spnPagina_);
    spnPagina_->setValue(page_ + 1);
}

bool PreviewWindow::findNext(const QString& text) {
    if (text.isEmpty() || pageCount() == 0)
        return false;
    const int startPage = findItem_ >= 0 ? findPage_ : page_;
    int item = findItem_ >= 0 ? findItem_ + 1 : 0;
    // Visits the starting page twice, first from the item after the last hit and finally from item
    // 0. With 3 pages and a hit on page index 1, item 4, the order is page 1 from item 5, then 2,
    // 0, and 1 from the top, so a sole match is found again.
    for (int n = 0; n <= pageCount(); ++n) {
        const int p = (startPage + n) % pageCount();
        const auto& items = report_.pages[p].items;
        for (; item < int(items.size()); ++item) {
            if (items[item].kind == PreparedItem::Kind::Text &&
                items[item].text().contains(text, Qt::CaseInsensitive)) {
                findPage_ = p;
                findItem_ = item;
                // Set directly because showPage returns early for the page already shown, and the
                // highlight would not move.
                page_ = p;
                updatePage();
                const QPointF at = items[item].rect.center() * view_->pxPerMm();
                // Needs updatePage first, since the view must already have the new page's size.
                // The gap turns sheet coordinates into view coordinates.
                scroll_->ensureVisible(int(at.x() + kPageGap), int(at.y() + kPageGap));
                lblStatus_->setText(QStringLiteral("Página %1").arg(p + 1));
                return true;
            }
        }
        item = 0;
    }
    // Removes the highlight and makes the next search start at the page on display.
    findItem_ = -1;
    updatePage();
    lblStatus_->setText(QStringLiteral("Texto não encontrado: %1").arg(text));
    return false;
}

bool PreviewWindow::exportTo(const QString& path) {
    QString error;
    if (writePdf(report_, path, &error))
        return true;
    QMessageBox::critical(this, QStringLiteral("Erro"), error);
    return false;
}

void PreviewWindow::printWithDialog() {
    QPrinter printer(QPrinter::HighResolution);
    // The dialog writes the user's choices into this printer, which printReport then uses.
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Imprimir"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString error;
    if (!printReport(report_, printer, &error))
        QMessageBox::critical(this, QStringLiteral("Erro"), error);
}

void PreviewWindow::exportWithDialog() {
    const QString name =
        (report_.title.isEmpty() ? QStringLiteral("relatorio") : report_.title) + ".pdf";
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Exportar PDF"), name,
                                                      QStringLiteral("PDF (*.pdf)"));
    // An empty path means the user cancelled.
    if (!path.isEmpty())
        exportTo(path);
}

} // namespace zudu::report
