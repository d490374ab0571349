/*
 * Types into edit widgets with simulated keys and compares the value they hold with the text they
 * show. Janela puts the edit in a window beside a second control, and digitaESai() clears, types
 * and moves the focus away, after which the money, date and number edits are read. Masked edits
 * are read while they still have the focus. The spin edit, the combo and the secret edit are
 * driven through their methods, with no window.
 */
#include "platform/text/Formats.h"
#include "platform/ui/CheckableCombo.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MaskedEdit.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/SecretEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace zudu;
using zudu::db::Currency;

namespace {

// A window with the edit under test and a second control to leave it for.
template <typename Edit> struct Janela {
    template <typename... A> explicit Janela(A&&... args) {
        // The window goes last in the constructor arguments, as the parent. It then owns both
        // controls and deletes them, so the raw pointers need no cleanup.
        edit = new Edit(std::forward<A>(args)..., &w);
        outro = new QLineEdit(&w);
        auto* l = new QVBoxLayout(&w);
        l->addWidget(edit);
        l->addWidget(outro);
        w.show();
        // Focus changes reach the controls only in an active window. Without this, leaving the
        // edit would not trigger its reformatting.
        QApplication::setActiveWindow(&w);
        edit->setFocus();
    }
    void digitaESai(const QString& texto) {
        edit->setFocus();
        // Selecting everything and pressing Backspace empties the edit first, so an empty text
        // stands for a user who erased the content.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, texto);
        outro->setFocus();
    }
    QWidget w;
    Edit* edit;
    QLineEdit* outro;
};

TEST(MoneyEdit, ReadsTypedAmountsExactlyAndShowsThemInPtBr) {
    struct Caso {
        const char* digitado;
        std::int64_t raw;
        const char* mostrado;
    };
    // Raw values count ten-thousandths: 1.234,56 is 12345600. Four decimals are kept though two
    // are shown, as in the second case. A dot separates thousands in "1.234,56" but is the decimal
    // mark in "12.5".
    const Caso casos[] = {{"1.234,56", 12345600, "1.234,56"},
                          {"98765432101,2345", 987654321012345, "98.765.432.101,23"},
                          {"12.5", 125000, "12,50"},
                          {"-0,01", -100, "-0,01"},
                          {"", 0, "0,00"}};
    for (const Caso& c : casos) {
        Janela<ui::MoneyEdit> j;
        j.digitaESai(c.digitado);
        EXPECT_EQ(j.edit->value().raw(), c.raw) << c.digitado;
        EXPECT_EQ(j.edit->text(), c.mostrado) << c.digitado;
    }
}

TEST(MoneyEdit, LeavingWithoutTypingKeepsEveryDecimal) {
    Janela<ui::MoneyEdit> j;
    // Raw 12345 is 1,2345 and shows as "1,23". Reading the text back on leaving would turn it into
    // 12300.
    j.edit->setValue(Currency::fromRaw(12345));
    j.edit->setFocus();
    j.outro->setFocus();
    EXPECT_EQ(j.edit->value().raw(), 12345);
    EXPECT_EQ(j.edit->text(), "1,23");
}

TEST(MoneyEdit, TextThatIsNotAnAmountKeepsTheLastValue) {
    Janela<ui::MoneyEdit> j;
    j.edit->setValue(Currency::fromInt(7));
    j.digitaESai("1.2,3");
    EXPECT_EQ(j.edit->value(), Currency::fromInt(7));
    EXPECT_EQ(j.edit->text(), "7,00");
}

TEST(DateEdit, BlankTwoDigitYearsAndBadText) {
    Janela<ui::DateEdit> j;
    EXPECT_TRUE(j.edit->isBlank());
    const int ano = QDate::currentDate().year();
    // Two-digit years fall between 50 years back and 49 ahead. If the current year were 2024, 74
    // would mean 1974, and 73, the last of the window, would mean 2073.
    const int doisDigitos = (ano - 50) % 100; // the first year of the window
    j.digitaESai(QStringLiteral("05/03/%1").arg(doisDigitos, 2, 10, QChar('0')));
    EXPECT_EQ(j.edit->date(), QDate(ano - 50, 3, 5));
    EXPECT_EQ(j.edit->text(), QStringLiteral("05/03/%1").arg(ano - 50));
    j.digitaESai(QStringLiteral("05/03/%1").arg((doisDigitos + 99) % 100, 2, 10, QChar('0')));
    EXPECT_EQ(j.edit->date(), QDate(ano + 49, 3, 5));
    j.digitaESai("31/02/2024");
    EXPECT_EQ(j.edit->date(), QDate(ano + 49, 3, 5)) << "not a date: the last good one stays";
    // An empty text is a valid entry and clears the date, unlike a bad one, which restores the
    // last good date.
    j.digitaESai("");
    EXPECT_TRUE(j.edit->isBlank());
    EXPECT_EQ(j.edit->text(), "");
}

TEST(MaskedEdit, LaysTypedDigitsIntoTheMask) {
    struct Caso {
        ui::MaskedEdit::Kind tipo;
        const char* digitado;
        const char* texto;
        bool completo;
    };
    using K = ui::MaskedEdit::Kind;
    // Literals appear as the digits arrive, so a partial CPF reads "123.45". A ninth CEP digit is
    // dropped, letters are skipped, and a phone is complete with ten digits or eleven, the hyphen
    // moving to keep four digits after it.
    const Caso casos[] = {{K::Cpf, "12345678909", "123.456.789-09", true},
                          {K::Cpf, "12345", "123.45", false},
                          {K::Cnpj, "12345678000195", "12.345.678/0001-95", true},
                          {K::Cep, "90010120", "90010-120", true},
                          {K::Cep, "900101209", "90010-120", true},
                          {K::Phone, "5133334444", "(51)3333-4444", true},
                          {K::Phone, "51999998888", "(51)99999-8888", true},
                          {K::Cpf, "1a2b3", "123", false}};
    for (const Caso& c : casos) {
        Janela<ui::MaskedEdit> j(c.tipo);
        QTest::keyClicks(j.edit, c.digitado);
        EXPECT_EQ(j.edit->text(), c.texto) << c.digitado;
        EXPECT_EQ(j.edit->isComplete(), c.completo) << c.digitado;
    }
}

TEST(MaskedEdit, BackspaceOverTheLastDigitDropsTheTrailingLiteral) {
    Janela<ui::MaskedEdit> j(ui::MaskedEdit::Kind::Cep);
    QTest::keyClicks(j.edit, "900101");
    EXPECT_EQ(j.edit->text(), "90010-1");
    // Removing the 1 would leave "90010-", so the hyphen goes with it.
    QTest::keyClick(j.edit, Qt::Key_Backspace);
    EXPECT_EQ(j.edit->text(), "90010");
    EXPECT_EQ(j.edit->digits(), "90010");
}

TEST(NumberEdit, WholeAndDecimalNumbers) {
    Janela<ui::NumberEdit> inteiro(0);
    inteiro.digitaESai("1234567");
    EXPECT_EQ(inteiro.edit->intValue(), 1234567);
    EXPECT_EQ(inteiro.edit->text(), "1.234.567");
    QTest::keyClicks(inteiro.edit, "-");
    EXPECT_EQ(inteiro.edit->text(), "1.234.567") << "no negatives unless allowed";

    Janela<ui::NumberEdit> taxa(4);
    taxa.edit->setAllowNegative(true);
    // The fifth decimal is refused while typing, so the number is cut and not rounded: 2,1234 and
    // not 2,1235.
    taxa.digitaESai("-2,12345");
    EXPECT_EQ(taxa.edit->text(), "-2,1234") << "the validator keeps four decimals";
    EXPECT_EQ(taxa.edit->value().raw(), -21234);

    ui::SpinEdit spin(1, 12);
    // A value above the maximum is clamped to 12, not refused.
    spin.setValue(40);
    EXPECT_EQ(spin.value(), 12);
}

TEST(CheckableCombo, TicksItemsAndShowsThem) {
    ui::CheckableCombo combo;
    combo.addCheckItem("DINHEIRO", 1);
    combo.addCheckItem("CHEQUE", 2, true);
    combo.addCheckItem("BOLETO", 3);
    int avisos = 0;
    // Connected after the items are added, so the box ticked on adding is not counted.
    QObject::connect(&combo, &ui::CheckableCombo::checkedChanged, [&] { ++avisos; });
    // The first argument is the item's position, not its data: position 2 is BOLETO, whose data is
    // 3.
    combo.setChecked(2, true);
    EXPECT_EQ(combo.checkedTexts(), QStringList({"CHEQUE", "BOLETO"}));
    EXPECT_EQ(combo.checkedData(), QVariantList({2, 3}));
    EXPECT_EQ(avisos, 1);
    combo.setAllChecked(false);
    EXPECT_TRUE(combo.checkedTexts().isEmpty());
}

TEST(SecretEdit, NeverHoldsTheStoredValue) {
    ui::SecretEdit edit;
    edit.setText("digitada");
    // Marking a value as stored discards the typed text and leaves a placeholder, so the edit
    // reports nothing new to save.
    edit.setStored(true);
    EXPECT_EQ(edit.text(), "");
    EXPECT_FALSE(edit.hasNewValue());
    EXPECT_FALSE(edit.placeholderText().isEmpty());
    EXPECT_EQ(edit.echoMode(), QLineEdit::Password);
}

} // namespace
