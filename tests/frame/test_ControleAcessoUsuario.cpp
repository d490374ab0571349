/*
 * Drives the permission window as a user would, with clicks and keys, and checks the outcome both
 * on screen and in the database. A typical test shows a user with exibe, changes the permission
 * boxes or the list of developments, saves by button or F4, then compares marcadas and marcados
 * (what the window shows) with gravadas and imoveisLiberados (what is stored). Showing a user must
 * come first: until then the list is empty and saving is disabled. The cases cover opening,
 * replacing one user by another, repeated saves, keyboard use, and saves that fail.
 */
#include "FrameTest.h"
#include "frame/ImoveisRecebimento.h"
#include "frame/untControleAcessoUsuario.h"
#include "platform/ui/CheckableCombo.h"
#include "platform/ui/MessageScript.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace zudu;

namespace {

// Longer than the 50 characters a list entry keeps of a name, so its entry ends in "SUL FAS".
const QString kNomeLongo =
    "CHACARAS DO MORRO ALTO E DA SERRA VERDE DO SUL FASE DOIS"; // 56 characters

// The permission window, shown offscreen over developments 1 (the agency), 2, 3 and 1234 and
// the users JOAO, ANA and an inactive one.
class PermissionWindowTest : public test::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        criaImovel(2, "RESIDENCIAL AURORA");
        criaImovel(3, "LOTEAMENTO BELA VISTA");
        criaImovel(1234, kNomeLongo);
        criaUsuario(20, "JOAO");
        criaUsuario(21, "ANA", {"MOVIMENTO_RECEBIMENTO", "UTILITARIO_BACKUP"});
        criaUsuario(22, "PEDRO", {}, "N");
        janela = std::make_unique<TfrmControleAcessoUsuario>();
        janela->show();
        janela->activateWindow();
        // The focus checks and teclaF4 depend on the window being active, so the set-up stops here
        // if it isn't.
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
        usuario = janela->findChild<QComboBox*>("cmbbxUsuario");
        lista = janela->findChild<ui::CheckableCombo*>("jvchckdcmbbxEmpreendimento");
        gravar = janela->findChild<QPushButton*>("btbtnGravar");
        ASSERT_TRUE(usuario && lista && gravar);
    }
    // The window goes first, while Dados still points to the data module; the base TearDown clears
    // that pointer.
    void TearDown() override {
        janela.reset();
        FrameTest::TearDown();
    }
    // Finds a box by its object name, "chckbx" plus the column name, and returns null when there
    // is none.
    QCheckBox* caixa(const QString& coluna) {
        return janela->findChild<QCheckBox*>("chckbx" + coluna);
    }
    // Follows the order of PermissoesUsuario, not the order of the clicks, so expected lists must
    // be written in that order.
    QStringList marcadas() {
        QStringList colunas;
        for (const PermissaoUsuario& p : PermissoesUsuario())
            if (caixa(p.coluna)->isChecked())
                colunas << p.coluna;
        return colunas;
    }
    // Reads the stored row afresh, independently of what the window shows, and in the same column
    // order as marcadas so the two can be compared.
    QStringList gravadas(int id) {
        QStringList colunas;
        db::Query q(conexao);
        q.SetSQL("select * from USUARIO where ID_USUARIO = :ID");
        q.SetParam("ID", id);
        q.Open();
        for (const PermissaoUsuario& p : PermissoesUsuario())
            if (q.FieldByName(p.coluna).AsString() == "S")
                colunas << p.coluna;
        return colunas;
    }
    // Picks the user with the arrow keys in the combo, then "Exibir Acessos".
    void exibe(const QString& nome) {
        // Home goes to row 0 and each Down advances one row, so JOAO, at index 2, takes two
        // presses. An unknown name gives index -1, no presses, and a failure at the check below.
        // That check only leaves this helper; the calling test carries on.
        usuario->setFocus();
        QTest::keyClick(usuario, Qt::Key_Home);
        for (int i = 0; i < usuario->findText(nome); ++i)
            QTest::keyClick(usuario, Qt::Key_Down);
        ASSERT_EQ(usuario->currentText(), nome);
        QTest::mouseClick(janela->findChild<QPushButton*>("btbtnExibirAcessos"), Qt::LeftButton);
    }
    // Translates a development code into its row, which depends on the order of the names. Returns
    // -1 when the code isn't listed, as happens while no user is shown.
    int item(int codigo) {
        for (int i = 0; i < lista->count(); ++i)
            if (lista->itemData(i).toInt() == codigo)
                return i;
        return -1;
    }
    // Toggles a development in the open list: a click on its row.
    void clicaEmpreendimento(int codigo) {
        // The list must be open, because the click is aimed at the centre of the row's rectangle
        // in the view's viewport.
        QAbstractItemView* vista = lista->view();
        const QRect area = vista->visualRect(lista->model()->index(item(codigo), 0));
        QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, area.center());
    }
    // Esc closes the open list. The offscreen platform leaves the closed list's window
    // active, so the test hands the activation back as a desktop would.
    void fechaLista() {
        QTest::keyClick(lista->view(), Qt::Key_Escape);
        EXPECT_FALSE(lista->view()->isVisible());
        QApplication::setActiveWindow(janela.get());
        ASSERT_EQ(QApplication::activeWindow(), janela.get());
    }
    // A click on the box itself (the widget is wider than its box and caption).
    void clica(const QString& coluna) {
        QCheckBox* c = caixa(coluna);
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(6, c->height() / 2));
    }
    // Codes come out in list order, by name, and not in numeric order: 1234 precedes 2 because
    // CHACARAS sorts before RESIDENCIAL.
    QList<int> marcados() {
        QList<int> codigos;
        for (int i = 0; i < lista->count(); ++i)
            if (lista->isChecked(i))
                codigos << lista->itemData(i).toInt();
        return codigos;
    }
    // Sends the key to whichever control has the focus, so the test also shows that F4 works from
    // there and not just when sent to the window.
    void teclaF4() {
        QWidget* foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        QTest::keyClick(foco, Qt::Key_F4);
    }

    // Owns the window; the three pointers below refer to its children and are invalid once it is
    // reset.
    std::unique_ptr<TfrmControleAcessoUsuario> janela;
    QComboBox* usuario = nullptr;
    ui::CheckableCombo* lista = nullptr;
    QPushButton* gravar = nullptr;
};

TEST_F(PermissionWindowTest, OpensWithActiveUsersAndNothingShown) {
    EXPECT_EQ(janela->windowTitle(), "Controle de Acesso de Usuários");
    QStringList nomes;
    for (int i = 0; i < usuario->count(); ++i)
        nomes << usuario->itemText(i);
    // PEDRO is inactive and so left out; the others are in name order, not in order of creation.
    EXPECT_EQ(nomes, QStringList({"ADMINISTRADOR", "ANA", "JOAO"}));
    EXPECT_EQ(usuario->currentIndex(), -1);
    EXPECT_FALSE(gravar->isEnabled());
    for (const PermissaoUsuario& p : PermissoesUsuario()) {
        ASSERT_NE(caixa(p.coluna), nullptr) << p.coluna.toStdString();
        EXPECT_EQ(caixa(p.coluna)->text(), p.legenda);
        // The box must sit directly inside its group box, since only the immediate parent is
        // looked at.
        auto* grupo = qobject_cast<QGroupBox*>(caixa(p.coluna)->parentWidget());
        ASSERT_NE(grupo, nullptr);
        EXPECT_EQ(grupo->title(), p.grupo);
    }
    // "Exibir Acessos" with no user picked shows nothing and leaves nothing to save.
    QTest::mouseClick(janela->findChild<QPushButton*>("btbtnExibirAcessos"), Qt::LeftButton);
    EXPECT_FALSE(gravar->isEnabled());
    EXPECT_EQ(lista->count(), 0);
}

TEST_F(PermissionWindowTest, ShowsTheUsersMarksAndDevelopments) {
    liberaImovel(21, 1234);
    exibe("ANA");
    EXPECT_EQ(janela->vCodUsuario, "21");
    EXPECT_EQ(marcadas(), QStringList({"MOVIMENTO_RECEBIMENTO", "UTILITARIO_BACKUP"}));
    QStringList itens;
    for (int i = 0; i < lista->count(); ++i)
        itens << lista->itemText(i);
    // Entries are sorted by name, with the code padded to at least three digits: 2 becomes "002"
    // while 1234 stays whole. IMOBILIARIA, code 1, is not created by this fixture's SetUp.
    EXPECT_EQ(itens, QStringList({"1234," + kNomeLongo.left(50), "001,IMOBILIARIA",
                                  "003,LOTEAMENTO BELA VISTA", "002,RESIDENCIAL AURORA"}));
    EXPECT_EQ(marcados(), QList<int>({1234}));
    EXPECT_TRUE(gravar->isEnabled());
    // Another user replaces everything shown.
    exibe("JOAO");
    // JOAO has no permissions or developments, so any mark left here would be ANA's.
    EXPECT_EQ(janela->vCodUsuario, "20");
    EXPECT_TRUE(marcadas().isEmpty());
    EXPECT_TRUE(marcados().isEmpty());
}

TEST_F(PermissionWindowTest, SaveTwiceKeepsOneRowPerDevelopmentAndUntickingAllLiftsTheRestriction) {
    EXPECT_FALSE(dados.ValidaAcesso(20, "CADASTRO", "BANCO")); // a new user opens nothing
    exibe("JOAO");
    clica("CADASTRO_BANCO");
    clica("RELATORIO_GRAFICO");
    lista->showPopup();
    clicaEmpreendimento(1234);
    clicaEmpreendimento(2);
    EXPECT_TRUE(lista->view()->isVisible()); // the list stays open while marking
    fechaLista();
    // The texts follow the list, whereas imoveisLiberados below sorts by code, hence 1234 first
    // here and 2 first there.
    EXPECT_EQ(lista->checkedTexts().join(", "),
              "1234," + kNomeLongo.left(50) + ", 002,RESIDENCIAL AURORA");
    QTest::mouseClick(gravar, Qt::LeftButton);

    EXPECT_EQ(gravadas(20), QStringList({"CADASTRO_BANCO", "RELATORIO_GRAFICO"}));
    EXPECT_EQ(imoveisLiberados(20), QList<int>({2, 1234}));
    EXPECT_TRUE(dados.ValidaAcesso(20, "CADASTRO", "BANCO"));
    // The filter built from the saved rows must give the same codes as the table.
    EXPECT_EQ(FiltroImoveis::DoUsuario(dados.Conexao, 20).Codigos(), QList<int>({2, 1234}));
    // After a save: nothing shown, the boxes keep their marks, focus in the user combo.
    EXPECT_FALSE(gravar->isEnabled());
    EXPECT_EQ(usuario->currentIndex(), -1);
    EXPECT_EQ(lista->count(), 0);
    EXPECT_EQ(marcadas(), QStringList({"CADASTRO_BANCO", "RELATORIO_GRAFICO"}));
    EXPECT_TRUE(usuario->hasFocus());

    // Saves again with nothing changed: the rows must be neither doubled nor lost.
    exibe("JOAO");
    EXPECT_EQ(marcados(), QList<int>({1234, 2}));
    QTest::mouseClick(gravar, Qt::LeftButton);
    EXPECT_EQ(imoveisLiberados(20), QList<int>({2, 1234}));
    // Counts the whole table, so a duplicate or a stray row for another user would show up as
    // well.
    EXPECT_EQ(inteiros("select count(*) from USUARIO_RECEB_IMOVEL"), QList<int>({2}));

    exibe("JOAO");
    lista->findChild<QAction*>("mniDesmarcarTodosLista")->trigger();
    QTest::mouseClick(gravar, Qt::LeftButton);
    EXPECT_TRUE(imoveisLiberados(20).isEmpty());
    // A user with no development rows is unrestricted, which is different from being allowed none.
    EXPECT_FALSE(FiltroImoveis::DoUsuario(dados.Conexao, 20).Restrito());
}

TEST_F(PermissionWindowTest, ListMarksByKeyboardAndItsOwnMenu) {
    exibe("JOAO");
    lista->setFocus();
    lista->showPopup();
    QAbstractItemView* vista = lista->view();
    // Row 0 is 1234 and row 1 is development 1, so Space, Down, Space marks exactly those two.
    vista->setCurrentIndex(lista->model()->index(0, 0));
    QTest::keyClick(vista, Qt::Key_Space);
    QTest::keyClick(vista, Qt::Key_Down);
    QTest::keyClick(vista, Qt::Key_Space);
    EXPECT_TRUE(vista->isVisible());
    fechaLista();
    EXPECT_EQ(marcados(), QList<int>({1234, 1}));

    auto acao = [this](const char* nome) { lista->findChild<QAction*>(nome)->trigger(); };
    EXPECT_EQ(lista->findChild<QAction*>("mniInverterSelecao")->text(), "&Inverter Seleção");
    acao("mniInverterSelecao");
    // Inverting {1234, 1} among the four entries leaves the other two, 3 and 2 in list order.
    EXPECT_EQ(marcados(), QList<int>({3, 2}));
    acao("mniSelecionarTodosLista");
    EXPECT_EQ(marcados(), QList<int>({1234, 1, 3, 2}));
    acao("mniDesmarcarTodosLista");
    EXPECT_TRUE(marcados().isEmpty());

    // The window's own menu marks the 24 boxes and leaves the list alone.
    lista->setChecked(item(3), true);
    janela->findChild<QAction*>("mniSelecionarTodos")->trigger();
    EXPECT_EQ(marcadas().size(), 24);
    EXPECT_EQ(marcados(), QList<int>({3}));
    janela->findChild<QAction*>("mniDesmarcarTodos")->trigger();
    EXPECT_TRUE(marcadas().isEmpty());
    EXPECT_EQ(marcados(), QList<int>({3}));
}

TEST_F(PermissionWindowTest, KeysF4EnterAndEsc) {
    exibe("ANA");
    clica("CADASTRO_PESSOA");
    // Enter saves nothing, whichever control has the focus.
    gravar->setFocus();
    QTest::keyClick(gravar, Qt::Key_Return);
    usuario->setFocus();
    QTest::keyClick(usuario, Qt::Key_Return);
    // The box just ticked is still missing from the stored row, which proves that Enter didn't
    // save.
    EXPECT_EQ(gravadas(21), QStringList({"MOVIMENTO_RECEBIMENTO", "UTILITARIO_BACKUP"}));
    EXPECT_TRUE(janela->isVisible());
    // F4 saves also from the user combo, where it would otherwise drop the list.
    QTest::keyClick(usuario, Qt::Key_F4);
    EXPECT_EQ(gravadas(21),
              QStringList({"CADASTRO_PESSOA", "MOVIMENTO_RECEBIMENTO", "UTILITARIO_BACKUP"}));
    // With nobody shown F4 does nothing.
    clica("CADASTRO_PESSOA");
    teclaF4();
    EXPECT_EQ(gravadas(21).size(), 3);
    QTest::keyClick(janela.get(), Qt::Key_Escape);
    EXPECT_FALSE(janela->isVisible());
    EXPECT_EQ(janela->result(), QDialog::Rejected);
}

TEST_F(PermissionWindowTest, FailedSaveWritesNothingAndKeepsTheWindowAsItWas) {
    conexao.ExecuteDirect("create exception USUARIO_TRAVADO 'usuario travado'");
    // Makes any update of USUARIO raise the exception, so the save fails at the user's row while
    // writes to other tables can still succeed.
    conexao.ExecuteDirect("create trigger USUARIO_TRAVA for USUARIO before update as "
                          "begin exception USUARIO_TRAVADO; end");
    liberaImovel(20, 3);
    exibe("JOAO");
    clica("CADASTRO_BANCO");
    // Swaps the stored development 3 for 2, so the screen and the table differ and a partial save
    // would be visible.
    lista->setChecked(item(2), true);
    lista->setChecked(item(3), false);
    // Has to exist before the key press, to receive the message the failed save raises.
    ui::MessageScript roteiro;
    teclaF4();
    ASSERT_EQ(roteiro.asked().size(), 1);
    EXPECT_EQ(roteiro.asked().front().kind, ui::MessageKind::Error);
    EXPECT_TRUE(roteiro.asked().front().text.contains("USUARIO_TRAVADO"));
    // The development rows written before the failing update are gone with it.
    EXPECT_EQ(imoveisLiberados(20), QList<int>({3}));
    EXPECT_TRUE(gravadas(20).isEmpty());
    EXPECT_TRUE(janela->isVisible());
    EXPECT_TRUE(gravar->isEnabled());
    EXPECT_EQ(marcados(), QList<int>({2}));
    EXPECT_EQ(marcadas(), QStringList({"CADASTRO_BANCO"}));
}

TEST_F(PermissionWindowTest, UserDeletedMeanwhileIsReportedNotSaved) {
    exibe("JOAO");
    clica("CADASTRO_BANCO");
    // The row disappears after the window has loaded it, so the window still holds code 20 when F4
    // asks for the save.
    conexao.ExecuteDirect("delete from USUARIO where ID_USUARIO = 20");
    ui::MessageScript roteiro;
    teclaF4();
    EXPECT_EQ(roteiro.askedTexts(), QStringList({"Registro foi excluído por outro usuário"}));
    // The window still counts the user as shown after the message; only a successful save disables
    // the button.
    EXPECT_TRUE(gravar->isEnabled());
}

} // namespace
