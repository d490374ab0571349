/*
 * Sends simulated keys to a small dialog and checks where the focus goes, which button is clicked
 * and which field is coloured. Each test builds its own window, with FormKeys and FocusHighlighter
 * attached to the dialog and the focus on the first field. The tests then read the focus from
 * QApplication and the colour from each widget's palette, so they need a running QApplication.
 */
#include "platform/ui/DateEdit.h"
#include "platform/ui/FocusHighlighter.h"
#include "platform/ui/FormKeys.h"
#include "platform/ui/MoneyEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace zudu;

namespace {

// The dialog is the parent of the widgets and helpers and deletes them, so the raw pointers are
// valid as long as the struct lives.
struct Janela {
    Janela() {
        auto* l = new QVBoxLayout(&dlg);
        // Elements of a braced list are evaluated left to right, and Qt's default tab order is the
        // order of creation. Moving a widget in this list therefore changes where the tests expect
        // Enter to go.
        for (QWidget* w : std::initializer_list<QWidget*>{
                 nome = new QLineEdit(&dlg), valor = new ui::MoneyEdit(&dlg),
      marca = new QCheckBox("Ativo", &dlg), combo = new QComboBox(&dlg), spin = new QSpinBox(&dlg),
      memo = new QPlainTextEdit(&dlg), gravar = new QPushButton("Gravar (F4)", &dlg),
      voltar = new QPushButton("Voltar (ESC)", &dlg)})
            l->addWidget(w);
        combo->addItems({"SP", "RJ"});
        teclas = new ui::FormKeys(&dlg);
        teclas->setSaveButton(gravar);
        teclas->setBackButton(voltar);
        realce = new ui::FocusHighlighter(&dlg);
        // Counting real clicks shows that F4 goes through the button.
        QObject::connect(gravar, &QPushButton::clicked, [this] { ++gravou; });
        QObject::connect(voltar, &QPushButton::clicked, &dlg, &QDialog::reject);
        dlg.show();
        // A widget receives the focus only in the active window, so this comes before setFocus.
        QApplication::setActiveWindow(&dlg);
        nome->setFocus();
    }
    QWidget* foco() const { return QApplication::focusWidget(); }
    static QColor base(QWidget* w) { return w->palette().color(QPalette::Base); }

    QDialog dlg;
    QLineEdit* nome;
    ui::MoneyEdit* valor;
    QCheckBox* marca;
    QComboBox* combo;
    QSpinBox* spin;
    QPlainTextEdit* memo;
    QPushButton* gravar;
    QPushButton* voltar;
    ui::FormKeys* teclas;
    ui::FocusHighlighter* realce;
    int gravou = 0;
};

TEST(FormKeys, EnterMovesOnF4SavesEscGoesBack) {
    Janela j;
    QTest::keyClick(j.nome, Qt::Key_Return);
    EXPECT_EQ(j.foco(), j.valor);
    // The keypad's Enter has a different key code from Return, and both must move the focus.
    QTest::keyClick(j.valor, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(j.foco(), j.marca);
    QTest::keyClick(j.marca, Qt::Key_Return);
    // Sent to whichever widget has the focus: the first press leaves the check box for the combo
    // box, this one leaves the combo box for the spin box.
    QTest::keyClick(j.foco(), Qt::Key_Return);
    EXPECT_EQ(j.foco(), j.spin);
    QTest::keyClick(j.foco(), Qt::Key_Return);
    EXPECT_EQ(j.foco(), j.memo);
    QTest::keyClick(j.memo, Qt::Key_Return);
    EXPECT_EQ(j.foco(), j.memo) << "a memo keeps Enter for its lines";
    EXPECT_EQ(j.memo->toPlainText(), "\n");

    QTest::keyClick(j.memo, Qt::Key_F4);
    EXPECT_EQ(j.gravou, 1);
    j.gravar->hide();
    QTest::keyClick(j.memo, Qt::Key_F4);
    EXPECT_EQ(j.gravou, 1) << "a hidden save button is not clicked";
    EXPECT_TRUE(j.dlg.isVisible());
    // Esc reaches the back button, whose click is connected to reject, so the dialog closes with
    // Rejected.
    QTest::keyClick(j.memo, Qt::Key_Escape);
    EXPECT_FALSE(j.dlg.isVisible());
    EXPECT_EQ(j.dlg.result(), QDialog::Rejected);
}

// In this mode Esc moves from valor back to nome and the dialog stays open, instead of going
// through the back button.
TEST(FormKeys, EscMayMoveToThePreviousControl) {
    Janela j;
    j.teclas->setEscape(ui::FormKeys::Escape::FocusPrevious);
    j.valor->setFocus();
    QTest::keyClick(j.valor, Qt::Key_Escape);
    EXPECT_EQ(j.foco(), j.nome);
    EXPECT_TRUE(j.dlg.isVisible());
}

TEST(FocusHighlighter, PaintsTheFocusedEditAndRestoresThePreviousOne) {
    Janela j;
    // The application's own base colour is what a field must return to once it is no longer
    // painted.
    const QColor janela = QApplication::palette().color(QPalette::Base);
    EXPECT_EQ(ui::kFocusColor, QColor(0xA6, 0xCA, 0xF0));
    EXPECT_EQ(Janela::base(j.nome), ui::kFocusColor);
    QTest::keyClick(j.nome, Qt::Key_Return);
    EXPECT_EQ(Janela::base(j.valor), ui::kFocusColor);
    EXPECT_EQ(Janela::base(j.nome), janela);
    QTest::keyClick(j.valor, Qt::Key_Return); // to the check box: not painted
    EXPECT_EQ(j.foco(), j.marca);
    // The check box takes the focus but not the colour, so the last edit stays painted until
    // another paintable field gets the focus.
    EXPECT_EQ(Janela::base(j.valor), ui::kFocusColor);
    EXPECT_EQ(j.realce->painted(), j.valor);
    for (QWidget* w : std::initializer_list<QWidget*>{j.combo, j.spin, j.memo}) {
        w->setFocus();
        EXPECT_EQ(Janela::base(w), ui::kFocusColor) << w->metaObject()->className();
        EXPECT_EQ(j.realce->painted(), w);
    }
    // By now memo is the painted one, so valor and combo must both have their normal colour back.
    EXPECT_EQ(Janela::base(j.valor), janela);
    EXPECT_EQ(Janela::base(j.combo), janela);
}

} // namespace
