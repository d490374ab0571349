/*
 * Drives the person search window with synthetic key and mouse events and checks which rows it
 * shows, in what order, and what it returns as a picker. The fixture inserts five people before
 * each test and keeps their keys, so expectations name rows by codigos index. Helpers click titles
 * and rows by computed position and read the list back through the grid's model, so filters and
 * sorts show in what they return. Picker tests call Pesquisa, and FixaFiltro where a city is
 * locked, before the window is shown.
 */
#include "JanelasTeste.h"

#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zudu;
using namespace zudu::test;

namespace {

class Pesquisa : public JanelaTeste {
protected:
    void SetUp() override {
        JanelaTeste::SetUp();
        // Accented initials tell a language-aware sort from one by code point, which would put
        // ÂNGELA after ZECA. The repeated cities give the two-column sort ties to break.
        for (auto [nome, cidade] : {std::pair{"ÁGUA BRANCA LTDA", "SANTOS"},
                                    {"ZECA MATERIAIS", "CAMPINAS"},
                                    {"BRUNO", "SANTOS"},
                                    {"ANA PAULA", "SÃO PAULO"},
                                    {"ÂNGELA", "CAMPINAS"}})
            codigos << inserePessoa(nome, cidade);
    }
    QStringList coluna(TfrmPesquisa& j, const QString& campo) {
        QStringList v;
        for (int r = 0; r < j.TotalVisivel(); ++r)
            v << j.clntdtstDados->value(r, campo).toString();
        return v;
    }
    // The event goes to the header's viewport, which is the widget that receives the mouse.
    // sectionViewportPosition already allows for horizontal scrolling.
    void clicaTitulo(TfrmPesquisa& j, int c, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QHeaderView* h = j.dbgrdDados->horizontalHeader();
        QTest::mouseClick(
            h->viewport(), Qt::LeftButton, mods,
            QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2));
    }
    // linha counts visible rows, so it depends on the filter and sort in force. The single click
    // makes the row current before the double click arrives.
    void clicaDuplo(TfrmPesquisa& j, int linha) {
        QWidget* v = j.dbgrdDados->viewport();
        const QRect r = j.dbgrdDados->visualRect(j.clntdtstDados->index(linha, 1));
        QTest::mouseClick(v, Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(v, Qt::LeftButton, {}, r.center());
    }
    // Keys in insertion order: codigos[0] is ÁGUA BRANCA LTDA and codigos[4] is ÂNGELA.
    QList<int> codigos;
};

TEST_F(Pesquisa, OneTypedFilterAtATimeAndTheCountOfRowsLoaded) {
    TfrmPesquisaPessoaTeste janela;
    mostra(janela);
    EXPECT_EQ(janela.lbltotalRegistro->text(), "5");
    // AN is found inside BRANCA, so the name filter matches anywhere in the text. ÂNGELA stays out
    // because Â does not count as A.
    QTest::keyClicks(janela.edtNome, "an");
    EXPECT_EQ(janela.edtNome->text(), "AN") << "typed text turns upper case";
    EXPECT_EQ(coluna(janela, "NOME"), QStringList({"ÁGUA BRANCA LTDA", "ANA PAULA"}));
    EXPECT_EQ(janela.lbltotalRegistro->text(), "5") << "typing does not change the count";

    QTest::keyClicks(janela.edtCidade, "camp");
    EXPECT_EQ(coluna(janela, "NOME"), QStringList({"ZECA MATERIAIS", "ÂNGELA"}))
        << "the second edit's filter replaces the first";
    // The replaced filter's text stays in its edit, so an edit's text alone does not tell which
    // filter is active.
    EXPECT_EQ(janela.edtNome->text(), "AN");

    QTest::keyClicks(janela.edtCodigo, QString::number(codigos[2]));
    EXPECT_EQ(coluna(janela, "NOME"), QStringList({"BRUNO"}));
    // The key followed by X is no longer a number; the list then shows all five rows, not none.
    QTest::keyClicks(janela.edtCodigo, "X");
    EXPECT_EQ(janela.TotalVisivel(), 5) << "a filter that cannot apply is dropped";
    janela.edtCodigo->clear();
    EXPECT_EQ(janela.TotalVisivel(), 5);

    inserePessoa("NOVA", "SANTOS");
    janela.CarregaDados();
    EXPECT_EQ(janela.lbltotalRegistro->text(), "6");
    EXPECT_EQ(janela.edtNome->text(), "") << "loading clears the typed filters";
}

TEST_F(Pesquisa, TitleClicksSortWithCtrlAddingColumns) {
    TfrmPesquisaPessoaTeste janela;
    mostra(janela);
    clicaTitulo(janela, 1);
    clicaTitulo(janela, 1);
    EXPECT_EQ(janela.clntdtstDados->headerData(1, Qt::Horizontal).toString(), "Nome (1)");
    EXPECT_EQ(coluna(janela, "NOME"),
              QStringList({"ÁGUA BRANCA LTDA", "ANA PAULA", "ÂNGELA", "BRUNO", "ZECA MATERIAIS"}));
    // A plain click starts a new sort on Cidade alone, and the Ctrl click then adds Código as
    // second key. CAMPINAS gives codigos 1 and 4, SANTOS 0 and 2, SÃO PAULO 3.
    clicaTitulo(janela, 2);
    clicaTitulo(janela, 0, Qt::ControlModifier);
    EXPECT_EQ(janela.clntdtstDados->headerData(1, Qt::Horizontal).toString(), "Nome");
    EXPECT_EQ(janela.clntdtstDados->headerData(2, Qt::Horizontal).toString(), "Cidade (1)");
    EXPECT_EQ(janela.clntdtstDados->headerData(0, Qt::Horizontal).toString(), "Código  (2)");
    EXPECT_EQ(coluna(janela, "CODIGO"),
              QStringList({QString::number(codigos[1]), QString::number(codigos[4]),
                           QString::number(codigos[0]), QString::number(codigos[2]),
                           QString::number(codigos[3])}));
    // CAMPINAS also contains an S, yet its rows disappear: the city filter matches from the start
    // of the text, unlike the name filter.
    QTest::keyClicks(janela.edtCidade, "S");
    EXPECT_EQ(coluna(janela, "NOME"), QStringList({"ÁGUA BRANCA LTDA", "BRUNO", "ANA PAULA"}))
        << "a filter keeps the order";
    janela.RestauraTitulos();
    EXPECT_EQ(janela.clntdtstDados->headerData(0, Qt::Horizontal).toString(), "Código");
}

TEST_F(Pesquisa, PickerReturnsTheChosenRowWithinALockedFilter) {
    TfrmPesquisaPessoaTeste janela;
    janela.Pesquisa();
    janela.FixaFiltro("CIDADE", "CAMPINAS");
    mostra(janela);
    EXPECT_TRUE(janela.btbtnNovo->isHidden());
    EXPECT_TRUE(janela.btbtnAlterar->isHidden());
    EXPECT_TRUE(janela.btbtnExcluir->isHidden());
    EXPECT_FALSE(janela.btbtnSelecionar->isHidden());
    EXPECT_FALSE(janela.edtCidade->isEnabled());
    EXPECT_EQ(janela.edtCidade->text(), "CAMPINAS");
    EXPECT_EQ(coluna(janela, "NOME"), QStringList({"ZECA MATERIAIS", "ÂNGELA"}));
    // Four of the five names contain A, so a typed filter that replaced the locked one would show
    // 4 rows here.
    QTest::keyClicks(janela.edtNome, "A");
    EXPECT_EQ(janela.TotalVisivel(), 2) << "typing does not widen a locked list";
    janela.edtNome->clear();

    // Visible row 1 is the fifth person inserted, so the returned key must come from the filtered
    // list, not from the load order.
    clicaDuplo(janela, 1);
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    EXPECT_EQ(janela.ValorAtual("CODIGO").toInt(), codigos[4]);
    EXPECT_EQ(janela.ValorAtual("NOME").toString(), "ÂNGELA");
}

TEST_F(Pesquisa, VoltarLeavesThePickerUnchosen) {
    TfrmPesquisaPessoaTeste janela;
    janela.Pesquisa();
    mostra(janela);
    QTest::keyClick(janela.dbgrdDados, Qt::Key_Escape);
    // Rejected is also the result of a dialog that was never closed, so this check is what proves
    // that Escape closed it.
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(janela.result(), QDialog::Rejected);
}

TEST_F(Pesquisa, NovoAndAlterarOpenTheRegisterWindowThenReload) {
    TfrmPesquisaPessoaTeste janela;
    mostra(janela);
    QString titulo;
    // Must be called before the click that opens the register window, because that click blocks in
    // the modal loop. The timer fires once that loop runs, when the register window is the active
    // modal one. nome is copied because preenche has returned by then.
    auto preenche = [&](const QString& nome) {
        QTimer::singleShot(0, [&titulo, nome] {
            auto* cadastro = qobject_cast<TfrmCadastro*>(QApplication::activeModalWidget());
            ASSERT_NE(cadastro, nullptr);
            titulo = cadastro->windowTitle();
            auto* edit = cadastro->findChild<QLineEdit*>("edtNome");
            edit->setText(nome);
            // F4 has to store the record and close the window, or the blocked click would not
            // return.
            QTest::keyClick(edit, Qt::Key_F4);
        });
    };
    preenche("NOVA PESSOA");
    QTest::mouseClick(janela.btbtnNovo, Qt::LeftButton);
    EXPECT_EQ(titulo, "Cadastro de Pessoa [Incluir]");
    EXPECT_EQ(janela.lbltotalRegistro->text(), "6");

    janela.dbgrdDados->setCurrentRowIndex(2);
    preenche("BRUNO ALTERADO");
    // Outside picker mode a double click opens the row for change and leaves the search window
    // open, where the picker would accept and close.
    clicaDuplo(janela, 2);
    EXPECT_EQ(titulo, "Cadastro de Pessoa [Alterar]");
    EXPECT_TRUE(nomes().contains("BRUNO ALTERADO"));
    EXPECT_TRUE(janela.isVisible());
}

} // namespace
