/*
 * Checks the main menu from its table down to the windows and programs it opens. The table tests
 * compare EntradasMenu() by position with a list written out here and tie its permission columns
 * to PermissoesUsuario(). The fixture tests set the signed-in user in dados and pass entries to
 * ExecutaEntrada, often with the entry's abre callback replaced or the window's IniciaPrograma
 * hook recording. What an entry did is then read from captions, paths and messages. A
 * ui::MessageScript is created before the entries whose messages are asserted, because its record
 * is what the assertions read.
 */
#include "FrameTest.h"
#include "frame/untBiblioteca.h"
#include "frame/untControleAcessoUsuario.h"
#include "frame/untMenuPrincipal.h"
#include "frame/untPrincipal.h"
#include "platform/ui/MessageScript.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zudu;

namespace {

// The main window over a fresh database. Every entry may be run with a factory that records
// it in place of its window, and companion programs are recorded instead of started.
class MainMenuTest : public test::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        janela = criaPrincipal();
        // Returning true reports a successful start, so ExecutaEntrada has no failure to show
        // while the path lands in iniciados. A test that needs a real start sets this hook back to
        // nullptr.
        janela->IniciaPrograma = [this](const QString& caminho) {
            iniciados << caminho;
            return true;
        };
    }
    // Puts the user straight into dados, without a log-on. The flag is given apart from the user
    // code, so one user can be tried both with and without it. AtualizaEntradaLog must follow the
    // assignments, since the visibility of the log entry is brought up to date by that call.
    void entraComo(int usuario, bool administrador) {
        dados.CodigoUsuario = usuario;
        dados.Administrador = administrador;
        janela->AtualizaEntradaLog();
    }
    // The paths need not exist, because the recorder takes them in place of a start. Without these
    // keys the two program entries would show the "não está configurado" message and start
    // nothing.
    void configuraProgramas() {
        GravaIni(pasta.filePath("Config.ini"), "CONFIGURACAO", "programa_backup", "/opt/backup");
        GravaIni(pasta.filePath("Config.ini"), "CONFIGURACAO", "programa_atualizacao",
                 "/opt/atualiza");
    }
    // Runs every entry of the table, each window replaced by a recorder; gives the captions
    // of the entries that opened (a window or a program).
    QStringList abreTodas() {
        QStringList abertas;
        // The entry is copied on purpose: the table is shared and returned by const reference, so
        // the recorder must go into a copy.
        for (EntradaMenu entrada : EntradasMenu()) {
            const QString legenda = entrada.legenda;
            // An entry with a program keeps its own callback, because its run is seen through
            // IniciaPrograma instead.
            if (entrada.programa.isEmpty())
                entrada.abre = [&abertas, legenda](QWidget*) { abertas << legenda; };
            // A started program shows as growth of the list: with 0 paths before and 1 after, the
            // caption is added. Windows and programs thus end up in one list, in table order.
            const qsizetype antes = iniciados.size();
            janela->ExecutaEntrada(entrada);
            if (iniciados.size() > antes)
                abertas << legenda;
        }
        return abertas;
    }

    TfrmPrincipal* janela = nullptr;
    // Paths handed to IniciaPrograma, in call order. They pile up over several runs, so a test
    // that counts a second run clears the list first.
    QStringList iniciados;
};

// One expected row of the menu table, kept as C strings so that the list below can be plain
// literals. They are compared with the fields of the EntradaMenu at the same position.
struct EntradaEsperada {
    const char* pagina;
    // Empty when the entry belongs to no group of its page.
    const char* grupo;
    const char* legenda;
    const char* permissao; // "MENU, ENTRADA" or "-"
    bool somenteAdministrador;
    // Key under [CONFIGURACAO] in Config.ini that holds the program's path; empty for an entry
    // that opens a window.
    const char* programa;
};

// The comparison goes by position, so moving an entry fails as surely as renaming it. A new entry
// has to be added here at the same place, and its permission column has to exist in
// PermissoesUsuario().
TEST(MainMenuTable, EveryEntryWithItsPageCaptionAndPermission) {
    const std::vector<EntradaEsperada> esperadas = {
        {"Cadastro", "", "Pessoas", "CADASTRO, PESSOA", false, ""},
        {"Cadastro", "", "Empreendimentos", "CADASTRO, EMPREENDIMENTO", false, ""},
        {"Cadastro", "", "Cancel. Contrato", "CADASTRO, CANCEL_CONTRATO", false, ""},
        {"Cadastro", "", "Reservas", "CADASTRO, RESERVA", false, ""},
        {"Cadastro", "Cadastros Gerais", "Bancos", "CADASTRO, BANCO", false, ""},
        {"Cadastro", "Cadastros Gerais", "Tabela de Cálculo", "CADASTRO, TABELA_CALCULO", false,
         ""},
        {"Cadastro", "Cadastros Gerais", "Lançamentos Extras", "-", false, ""},
        {"Cadastro", "Cadastros Gerais", "Banco - Boleto Bancário", "CADASTRO, BANCO", false, ""},
        {"Cadastro", "", "Contratos", "CADASTRO, CONTRATO", false, ""},
        {"Cadastro", "", "Contrato Concl.", "CADASTRO, CONTRATO", false, ""},
        {"Financeiro", "", "Controle Cheques", "FINANCEIRO, CONTROLE_CHEQUE", false, ""},
        {"Financeiro", "", "Mov. Caixa", "FINANCEIRO, MOVIMENTO_CAIXA", false, ""},
        {"Financeiro", "", "Plano de Contas", "FINANCEIRO, PLANO_CONTA", false, ""},
        {"Financeiro", "", "Gerar Reajuste", "FINANCEIRO, GERAR_REAJUSTE", false, ""},
        {"Financeiro", "", "Extrato Imóvel", "FINANCEIRO, EXTRATO_IMOVEL", false, ""},
        {"Financeiro", "", "Painel", "FINANCEIRO, PAINEL", false, ""},
        {"Movimentos", "", "Contas Pagar e Receber", "MOVIMENTO, CONTA_PAGAR_RECEBER", false, ""},
        {"Movimentos", "", "Cobrança", "MOVIMENTO, COBRANCA", false, ""},
        {"Movimentos", "", "Recebimentos", "MOVIMENTO, RECEBIMENTO", false, ""},
        {"Movimentos", "", "Comissão", "MOVIMENTO, COMISSAO", false, ""},
        {"Boleto Bancário", "", "Gerar Boleto", "-", false, ""},
        {"Boleto Bancário", "", "Puxar Retorno", "CADASTRO, BANCO", false, ""},
        {"Boleto Bancário", "", "Gerar Remessa", "CADASTRO, BANCO", false, ""},
        {"Relatórios", "", "Previsão", "RELATORIO, PREVISAO", false, ""},
        {"Relatórios", "", "Gráficos", "RELATORIO, GRAFICO", false, ""},
        {"Relatórios", "", "Financeiro", "RELATORIO, FINANCEIRO", false, ""},
        {"Utilitários", "", "Empresa", "UTILITARIO, EMPRESA", false, ""},
        {"Utilitários", "", "Parâmetros do Sistema", "UTILITARIO, PARAMETRO_SISTEMA", false, ""},
        {"Utilitários", "", "Backup", "UTILITARIO, BACKUP", false, "programa_backup"},
        {"Utilitários", "Usuários", "Cadastro de Usuários", "UTILITARIO, USUARIO", false, ""},
        {"Utilitários", "Usuários", "Controle de Acesso", "UTILITARIO, USUARIO", false, ""},
        {"Utilitários", "Usuários", "Log do Sistema", "-", true, ""},
        {"Utilitários", "", "Atualizar Sistema", "-", false, "programa_atualizacao"},
    };
    const std::vector<EntradaMenu>& entradas = EntradasMenu();
    // This has to stop the test: the loop indexes both lists with the same i, and a shorter table
    // would be read past its end.
    ASSERT_EQ(entradas.size(), esperadas.size());
    QSet<QString> colunasGuardadas;
    QSet<QString> nomes;
    for (std::size_t i = 0; i < esperadas.size(); ++i) {
        const EntradaEsperada& e = esperadas[i];
        const EntradaMenu& real = entradas[i];
        // Adds the caption to a failure message of this pass, which would otherwise not say which
        // row differs.
        SCOPED_TRACE(e.legenda);
        EXPECT_EQ(real.pagina, e.pagina);
        EXPECT_EQ(real.grupo, e.grupo);
        EXPECT_EQ(real.legenda, e.legenda);
        // The dash stands for an entry without a check, and needs both parts empty. With just one
        // part filled the text would be something like "CADASTRO, " and would fail the comparison.
        const QString permissao =
            real.menu.isEmpty() && real.entrada.isEmpty() ? "-" : real.menu + ", " + real.entrada;
        EXPECT_EQ(permissao, e.permissao);
        EXPECT_EQ(real.somenteAdministrador, e.somenteAdministrador);
        EXPECT_EQ(real.programa, e.programa);
        EXPECT_TRUE(PaginasMenu().contains(real.pagina));
        // The set holds the names of the earlier rows, so a repeated name is caught at its second
        // appearance.
        EXPECT_FALSE(nomes.contains(real.nomeObjeto));
        nomes.insert(real.nomeObjeto);
        // The column name is both parts joined by an underscore: "CADASTRO" and "BANCO" give
        // CADASTRO_BANCO, the form in which criaUsuario receives a right. Entries without a check
        // are left out, or a lone "_" would enter the set.
        if (!real.menu.isEmpty())
            colunasGuardadas.insert(real.menu + "_" + real.entrada);
    }
    // Every permission column of the permission window guards an entry, and no entry asks
    // for a column the window does not keep.
    QSet<QString> colunas;
    for (const PermissaoUsuario& p : PermissoesUsuario())
        colunas.insert(p.coluna);
    // The 33 entries include 4 without a check. The other 29 share columns: CADASTRO_BANCO guards
    // four, CADASTRO_CONTRATO and UTILITARIO_USUARIO two each, which leaves 29 - 3 - 1 - 1 = 24.
    EXPECT_EQ(colunas.size(), 24);
    EXPECT_EQ(colunasGuardadas, colunas);
}

// The hash names just the entries that do something after their window closes. For the others
// value() falls back to Nada, so an action added to another entry fails here until it is listed.
TEST(MainMenuTable, AfterActions) {
    const QHash<QString, AposFechar> apos = {
        {"Tabela de Cálculo", AposFechar::VerificaStatus},
        {"Empresa", AposFechar::RecarregaEmpresa},
        {"Parâmetros do Sistema", AposFechar::RecarregaParametros}};
    for (const EntradaMenu& e : EntradasMenu())
        EXPECT_EQ(e.apos, apos.value(e.legenda, AposFechar::Nada)) << e.legenda.toStdString();
}

TEST_F(MainMenuTest, EveryPermissionColumnOfTheTableExists) {
    // The first administrator holds "S" everywhere: each check reads a real column.
    entraComo(administradorInicial(), true);
    configuraProgramas();
    ui::MessageScript roteiro;
    QStringList todas;
    for (const EntradaMenu& e : EntradasMenu())
        todas << e.legenda;
    // Equal lists show that nothing was refused, skipped or run twice. The administrator flag is
    // needed for the log entry, and the configured paths for the two programs. A missing column
    // would leave an error in roteiro, which the next check rules out.
    EXPECT_EQ(abreTodas(), todas);
    EXPECT_TRUE(roteiro.asked().isEmpty()) << roteiro.askedTexts().join('\n').toStdString();
}

TEST_F(MainMenuTest, BankOnlyUserOpensExactlyTheBankEntriesAndTheUncheckedOnes) {
    criaUsuario(7, "CAIXA", {"CADASTRO_BANCO"});
    configuraProgramas();
    // Four of these entries are guarded by CADASTRO_BANCO and three have no check. "Log do
    // Sistema" has no check either, but it is kept for administrators and so is missing here.
    const QStringList esperadas = {
        "Bancos",        "Lançamentos Extras", "Banco - Boleto Bancário", "Gerar Boleto",
        "Puxar Retorno", "Gerar Remessa",      "Atualizar Sistema"};
    ui::MessageScript roteiro;
    entraComo(7, false);
    EXPECT_EQ(abreTodas(), esperadas);
    // The backup path is configured too, yet that entry asks for UTILITARIO_BACKUP, which this
    // user lacks, so one path is recorded.
    EXPECT_EQ(iniciados, QStringList({"/opt/atualiza"}));
    // Being an administrator bypasses no check; it only adds the log viewer.
    iniciados.clear();
    entraComo(7, true);
    QStringList comLog = esperadas;
    // The table places the log entry just before "Atualizar Sistema", so it goes in at that index,
    // 6, and the last entry moves to 7.
    comLog.insert(comLog.indexOf("Atualizar Sistema"), "Log do Sistema");
    EXPECT_EQ(abreTodas(), comLog);
    // A refusal says nothing.
    EXPECT_TRUE(roteiro.asked().isEmpty()) << roteiro.askedTexts().join('\n').toStdString();
}

// The user stays the same and the flag goes off, on and off again. Visibility therefore follows
// the flag and not the user's rights, and the entry is hidden again when the flag is lost.
TEST_F(MainMenuTest, SystemLogIsShownToAdministratorsOnly) {
    auto* log = janela->findChild<QAction*>("mniLogSistema");
    ASSERT_NE(log, nullptr);
    entraComo(administradorInicial(), false);
    EXPECT_FALSE(log->isVisible());
    entraComo(administradorInicial(), true);
    EXPECT_TRUE(log->isVisible());
    entraComo(administradorInicial(), false);
    EXPECT_FALSE(log->isVisible());
}

TEST_F(MainMenuTest, MissingPermissionColumnShowsTheErrorAndOpensNothing) {
    entraComo(administradorInicial(), true);
    EntradaMenu entrada = EntradasMenu().front();
    // The menu part stays as it is, so the column asked for becomes CADASTRO_SEM_COLUNA. The user
    // is an administrator with full rights, so the refusal can come from nothing but the missing
    // column.
    entrada.entrada = "SEM_COLUNA";
    bool aberta = false;
    entrada.abre = [&aberta](QWidget*) { aberta = true; };
    ui::MessageScript roteiro;
    janela->ExecutaEntrada(entrada);
    EXPECT_FALSE(aberta);
    // Stops the test when no message came, because front() on an empty list is undefined.
    ASSERT_EQ(roteiro.asked().size(), 1);
    EXPECT_EQ(roteiro.asked().front().kind, ui::MessageKind::Error);
    EXPECT_TRUE(roteiro.asked().front().text.contains("SEM_COLUNA"))
        << roteiro.asked().front().text.toStdString();
}

// A window that notes how it was shown and closes itself.
class JanelaTeste : public QDialog {
public:
    // The parent is noted in a static member because the window is already destroyed when the test
    // looks at it.
    explicit JanelaTeste(QWidget* dono) : QDialog(dono) {
        vivas++;
        donoRecebido = dono;
    }
    ~JanelaTeste() override { vivas--; }
    // Goes up in the constructor and down in the destructor. A value of 0 after the call shows
    // that the window was destroyed and not just hidden.
    static inline int vivas = 0;
    static inline QWidget* donoRecebido = nullptr;
    static inline bool modal = false;
    // Belongs to the object, so that the preparation callback has something to fill in; showEvent
    // copies it to preparado, which outlives the window.
    QString vExibeEmpreendimento;
    static inline QString preparado;

protected:
    // The values are read here because the window is prepared by now and its modality is set.
    // Reading them in the constructor would be too early for both.
    void showEvent(QShowEvent* e) override {
        QDialog::showEvent(e);
        modal = isModal();
        preparado = vExibeEmpreendimento;
        // The zero timer puts the accept off until control is back in an event loop, so the window
        // closes after its show event has finished.
        QTimer::singleShot(0, this, &QDialog::accept);
    }
};

TEST_F(MainMenuTest, EntryWindowIsOwnedShownModallyReleasedThenTheAfterAction) {
    entraComo(administradorInicial(), true);
    // A copy of the real entry keeps its permission and its after action, RecarregaEmpresa, while
    // its window is replaced below.
    EntradaMenu empresa =
        *std::find_if(EntradasMenu().begin(), EntradasMenu().end(),
                      [](const EntradaMenu& e) { return e.legenda == "Empresa"; });
    // The callback runs on the finished object before it is shown. It also changes RAZAO, so
    // RazaoEmpresa can hold the new name only if the company is read again after this point.
    auto abre = AbreModal<JanelaTeste>(DonoJanela::Principal, [](JanelaTeste& j) {
        j.vExibeEmpreendimento = "S";
        // The company row changes while the window is open.
        Dados->Conexao.ExecuteDirect("update DADOSEMPRESA set RAZAO = 'NOVA RAZAO LTDA'");
    });
    empresa.abre = abre;
    janela->ExecutaEntrada(empresa);
    EXPECT_EQ(JanelaTeste::donoRecebido, janela);
    EXPECT_TRUE(JanelaTeste::modal);
    EXPECT_EQ(JanelaTeste::preparado, "S");
    EXPECT_EQ(JanelaTeste::vivas, 0);
    EXPECT_EQ(janela->RazaoEmpresa, "NOVA RAZAO LTDA");

    // With DonoJanela::Aplicacao the window gets no parent, even though the main window is passed
    // to the call. The preparation callback may be left out.
    AbreModal<JanelaTeste>(DonoJanela::Aplicacao)(janela);
    EXPECT_EQ(JanelaTeste::donoRecebido, nullptr);
    EXPECT_EQ(JanelaTeste::vivas, 0);
}

TEST_F(MainMenuTest, ParametersAndCalculationTableAfterActions) {
    entraComo(administradorInicial(), true);
    for (EntradaMenu entrada : EntradasMenu()) {
        if (entrada.legenda == "Parâmetros do Sistema")
            entrada.abre = [this](QWidget*) {
                // Does what matters here of a parameters window, saving a new path.
                // CaminhoRelatorio picks it up through the after action RecarregaParametros.
                GravaIni(pasta.filePath("Config.ini"), "IMPRESSORA", "caminho_relatorio",
                         "/srv/modelos");
            };
        else if (entrada.legenda == "Tabela de Cálculo")
            entrada.abre = [this](QWidget*) {
                // The table is created with one row while the entry runs, so the after action
                // VerificaStatus is what finds it and brings the progress bar out.
                conexao.ExecuteDirect("create table TABELA_AJUSTE_ITEM (DATA_AJUSTE varchar(7))");
                conexao.ExecuteDirect("insert into TABELA_AJUSTE_ITEM values ('01/2001')");
            };
        else
            continue;
        janela->ExecutaEntrada(entrada);
    }
    EXPECT_EQ(janela->CaminhoRelatorio, "/srv/modelos");
    // isHidden reads the widget's own state. isVisible would also be false while the main window
    // itself is not shown.
    EXPECT_FALSE(janela->findChild<QWidget*>("jvxpbrAtualizaIndice")->isHidden());
}

// configuraProgramas is not called, so neither key is in the file. The entry is reported before
// IniciaPrograma is reached, and the messages come in table order, backup first.
TEST_F(MainMenuTest, CompanionProgramWithoutPathSaysSo) {
    entraComo(administradorInicial(), true);
    ui::MessageScript roteiro;
    for (const EntradaMenu& e : EntradasMenu())
        if (!e.programa.isEmpty())
            janela->ExecutaEntrada(e);
    EXPECT_TRUE(iniciados.isEmpty());
    EXPECT_EQ(roteiro.askedTexts(),
              QStringList({"O programa \"Backup\" não está configurado em Config.ini "
                           "([CONFIGURACAO] programa_backup). Tecle <ENTER>.",
                           "O programa \"Atualizar Sistema\" não está configurado em Config.ini "
                           "([CONFIGURACAO] programa_atualizacao). Tecle <ENTER>."}));
}

TEST_F(MainMenuTest, CompanionProgramStartsDetachedWithoutAShell) {
    // A name a shell would split and run in two; the program waits for "libera" before it ends.
    const QString programa = pasta.filePath("Programas Vyk/backup;touch injetado");
    QDir().mkpath(pasta.filePath("Programas Vyk"));
    QFile script(programa);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script moves to its own folder so that its marks land where the test looks. The wait
    // ends after 300 rounds of 0.1 s, about 30 seconds, so a failed test leaves no process running
    // for good.
    script.write("#!/bin/sh\n"
                 "cd \"$(dirname \"$0\")\"\n"
                 "touch iniciou\n"
                 "i=0\n"
                 "while [ ! -e libera ] && [ $i -lt 300 ]; do sleep 0.1; i=$((i+1)); done\n"
                 "touch terminou\n");
    // Closing writes the buffered text out, so the whole script is on disk before it is started.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    GravaIni(pasta.filePath("Config.ini"), "CONFIGURACAO", "programa_atualizacao", programa);
    // With the hook empty, ExecutaEntrada starts the program for real.
    janela->IniciaPrograma = nullptr;
    entraComo(administradorInicial(), false);

    const QDir dir(pasta.filePath("Programas Vyk"));
    ui::MessageScript roteiro;
    // The last entry is "Atualizar Sistema", which has no permission check and reads the key
    // written above.
    janela->ExecutaEntrada(EntradasMenu().back());
    EXPECT_FALSE(dir.exists("terminou")); // not waited for
    EXPECT_TRUE(QTest::qWaitFor([&] { return dir.exists("iniciou"); }, 10000));
    // Opening for writing creates the empty file, which is the sign the script waits for; the
    // temporary object closes it at once.
    QFile(dir.filePath("libera")).open(QIODevice::WriteOnly);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dir.exists("terminou"); }, 10000));
    // A shell would cut the name at the semicolon and run "touch injetado" as a second command.
    // The mark is looked for both beside the script and in the folder above.
    EXPECT_FALSE(dir.exists("injetado"));
    EXPECT_FALSE(QDir(pasta.path()).exists("injetado"));
    EXPECT_TRUE(roteiro.asked().isEmpty());

    // A path that leads to no program is reported.
    GravaIni(pasta.filePath("Config.ini"), "CONFIGURACAO", "programa_atualizacao",
             pasta.filePath("nao-existe"));
    janela->ExecutaEntrada(EntradasMenu().back());
    ASSERT_EQ(roteiro.asked().size(), 1);
    EXPECT_EQ(roteiro.asked().front().text, "Não foi possível iniciar o programa " +
                                                pasta.filePath("nao-existe") + ". Tecle <ENTER>.");
}

TEST_F(MainMenuTest, AccessControlEntryOpensThePermissionWindow) {
    auto* acao = janela->findChild<QAction*>("mniControleAcesso");
    ASSERT_NE(acao, nullptr);
    EXPECT_TRUE(acao->isEnabled());
    QString titulo;
    QWidget* dono = nullptr;
    // Refused while the user lacks UTILITARIO_USUARIO.
    criaUsuario(8, "SEM USUARIOS", {"CADASTRO_BANCO"});
    entraComo(8, false);
    bool abriu = false;
    // If the window is refused, this fires during the wait below. If it opens after all, it fires
    // in the modal loop and closes the window, so the test fails instead of hanging.
    QTimer::singleShot(200, [&abriu] {
        if (QWidget* aberta = QApplication::activeModalWidget()) {
            abriu = true;
            aberta->close();
        }
    });
    acao->trigger();
    // Has to last longer than the 200 ms of the timer, or abriu would be read before the timer had
    // looked.
    QTest::qWait(250);
    EXPECT_FALSE(abriu);

    entraComo(administradorInicial(), false);
    // Set before the trigger, because trigger() does not return until the modal window is closed;
    // the Escape inside is what lets it return.
    QTimer::singleShot(0, [&] {
        QWidget* aberta = QApplication::activeModalWidget();
        ASSERT_NE(aberta, nullptr);
        titulo = aberta->windowTitle();
        dono = aberta->parentWidget();
        QTest::keyClick(aberta, Qt::Key_Escape);
    });
    acao->trigger();
    EXPECT_EQ(titulo, "Controle de Acesso de Usuários");
    EXPECT_EQ(dono, janela);
    // The window was a child of the main window, so one that had merely been hidden would still be
    // found here.
    EXPECT_EQ(janela->findChild<TfrmControleAcessoUsuario*>(), nullptr);
}

} // namespace
