/*
 * Checks the main window's captions, status panels, company data, index reminder, exit question
 * and start-up, in process except for one test that runs the real program. Each fixture test gets
 * a window with a fixed clock and itself calls the step under test, such as FormShow,
 * VerificaStatus or FormCreate. Settings come from ini files in the temporary folder and company
 * data from the database, so a test writes both before the call that reads them. MessageScript
 * takes the place of message boxes, recording the questions and supplying answers.
 */
#include "FrameTest.h"
#include "platform/ui/MessageScript.h"
#include "platform/ui/Ribbon.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace zudu;

namespace {

// The main window over a fresh database, with the program's folder in a temporary one.
class MainWindowTest : public test::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        janela = criaPrincipal();
        // Both the clock panel and the reminder depend on this date: with the real clock, 03/2024
        // would count as an old month.
        janela->Relogio = [] { return QDateTime(QDate(2024, 3, 5), QTime(14, 3, 27)); };
    }
    // nome must be the object name of a QLabel in the window, as the pointer found is used
    // directly.
    QString painel(const char* nome) { return janela->findChild<QLabel*>(nome)->text(); }
    bool lembreteVisivel() {
        // isHidden reports the bar's own state; isVisible would also be false whenever the window
        // itself is not on screen.
        return !janela->findChild<QPushButton*>("jvxpbrAtualizaIndice")->isHidden();
    }
    void criaIndices(const QStringList& meses) {
        // The fresh database lacks this table, which lets a test check the window before it
        // exists. Call this at most once per test, since a second create would fail.
        conexao.ExecuteDirect("create table TABELA_AJUSTE_ITEM (DATA_AJUSTE varchar(7))");
        db::Query q(conexao);
        q.SetSQL("insert into TABELA_AJUSTE_ITEM (DATA_AJUSTE) values (:P0)");
        for (const QString& mes : meses) {
            q.SetParam("P0", mes);
            q.ExecSQL();
        }
    }

    TfrmPrincipal* janela = nullptr;
};

TEST_F(MainWindowTest, ShowsCaptionPagesAndStatusPanels) {
    // Set before FormShow, which puts the operator's name into the version panel.
    dados.NomeUsuario = "MARIA";
    janela->FormShow();
    EXPECT_EQ(janela->windowTitle(), "Vyk - Zududurovir Uvezazideve");
    EXPECT_EQ(janela->findChild<ui::Ribbon*>()->pageTitles(),
              QStringList({"Cadastro", "Financeiro", "Movimentos", "Boleto Bancário", "Relatórios",
                           "Utilitários"}));
    // The build date in the middle varies, so only the start and the end of the text are compared.
    EXPECT_TRUE(painel("pnlVersao").startsWith(" - Versão: 1.0 - Compilação : "));
    EXPECT_TRUE(painel("pnlVersao").endsWith(" - Operador : MARIA"));
    EXPECT_EQ(painel("pnlRelogio"), "5 de Março de 2024 (Terça-feira). - 14:03:27");
    // An entry whose window does not exist yet is there, disabled.
    auto* contratos = janela->findChild<QWidget*>("btnContratos");
    ASSERT_NE(contratos, nullptr);
    EXPECT_FALSE(contratos->isEnabled());
}

TEST_F(MainWindowTest, LoadsCompanyRowAndFolders) {
    GravaIni(pasta.filePath("Config.ini"), "IMPRESSORA", "caminho_relatorio", "/srv/relatorios");
    conexao.ExecuteDirect("update DADOSEMPRESA set RAZAO = 'LOTEADORA SOL LTDA', "
                          "CNPJ = '11.222.333/0001-81', ESTADO = 'MG', BUSCA_CEP = 'S'");
    janela->FormShow();
    EXPECT_EQ(janela->RazaoEmpresa, "LOTEADORA SOL LTDA");
    // The punctuation is stripped from the stored number, leaving its 14 digits.
    EXPECT_EQ(janela->CNPJEmpresa, "11222333000181");
    EXPECT_EQ(janela->UFEmpresa, "MG");
    EXPECT_EQ(janela->CaminhoRelatorio, "/srv/relatorios");
    EXPECT_TRUE(dados.pPequisaCEP);
}

// The answer is true only when the latest month in the list lies before the current one: against
// March 2024, 02/2024 is out of date and 03/2024 is not. An empty list, or one with no readable
// month, gives false, so no reminder appears without data to judge.
TEST(IndexReminder, LatestMonthByYearThenMonth) {
    const QDate hoje(2024, 3, 5);
    struct Caso {
        QStringList meses;
        bool mostra;
    };
    for (const Caso& c :
         {Caso{{"02/2024"}, true}, Caso{{"03/2024"}, false},
          Caso{{"12/2023", "04/2024"}, false}, // a later month counts too
          Caso{{"12/2023", "02/2024"}, true},  // "12/2023" > "02/2024" as text
          Caso{{}, false}, Caso{{"03/2024", "13/2024"}, false}, Caso{{"março"}, false}}) {
        EXPECT_EQ(TfrmPrincipal::IndiceDesatualizado(c.meses, hoje), c.mostra)
            << c.meses.join(',').toStdString();
    }
}

TEST_F(MainWindowTest, ReminderBarFollowsTheIndexTable) {
    janela->VerificaStatus(); // no table yet: hidden, nothing reported
    EXPECT_FALSE(lembreteVisivel());
    criaIndices({"01/2024", "02/2024"});
    janela->VerificaStatus();
    EXPECT_TRUE(lembreteVisivel());
    // Adding the current month must hide the bar again, so each call has to set both states and
    // not only show it.
    conexao.ExecuteDirect("insert into TABELA_AJUSTE_ITEM values ('03/2024')");
    janela->VerificaStatus();
    EXPECT_FALSE(lembreteVisivel());
}

TEST_F(MainWindowTest, ExitQuestionAnsweredNoKeepsTheWindow) {
    janela->show();
    ui::MessageScript roteiro;
    // Answers are used in order: the first close takes No and is refused, the second takes Yes.
    roteiro.answerNo().answerYes();
    EXPECT_FALSE(janela->close());
    EXPECT_TRUE(janela->isVisible());
    // Stops the test before front() is called on an empty list.
    ASSERT_EQ(roteiro.asked().size(), 1);
    const ui::MessageRequest& pergunta = roteiro.asked().front();
    EXPECT_EQ(pergunta.text, "Deseja realmente sair do sistema?");
    EXPECT_EQ(pergunta.title, "VykSoftware");
    // With No as default, a stray Enter keeps the program open.
    EXPECT_EQ(pergunta.defaultButton, QMessageBox::No);
    EXPECT_TRUE(janela->close());
}

TEST_F(MainWindowTest, BadConnectionSettingsGiveBothMessages) {
    // The connection settings are read from section Conexao_ZEOS, so a file with only this section
    // gives no database.
    GravaIni(pasta.filePath("Data.ini"), "Outra", "Database", "x");
    // Closed so that FormCreate has to connect by itself.
    dados.Conexao.Close();
    ui::MessageScript roteiro;
    EXPECT_FALSE(janela->FormCreate());
    const QStringList textos = roteiro.askedTexts();
    ASSERT_EQ(textos.size(), 2);
    EXPECT_TRUE(textos[0].startsWith("Erro ao conectar!\nErro: ")) << textos[0].toStdString();
    // Strictly longer than the fixed prefix, so some error detail must follow it.
    EXPECT_GT(textos[0].size(), QString("Erro ao conectar!\nErro: ").size());
    EXPECT_EQ(textos[1], "Ocorreu um erro na abertura do banco de dados, entre em contato com a "
                         "VykSoftware.");
}

TEST_F(MainWindowTest, FirstStartWritesSettingsAndCreatesTheDatabase) {
    const QString banco = pasta.filePath("dados/ZUDU.FDB");
    // The default database goes under this folder when no settings file exists. Redirecting it
    // before FormCreate keeps the test out of the user's own data folder.
    qputenv("XDG_DATA_HOME", pasta.filePath("xdg").toUtf8());
    dados.Conexao.Close();
    GravaIni(pasta.filePath("Data.ini"), "Conexao_ZEOS", "Database", banco);
    ASSERT_TRUE(janela->FormCreate());
    EXPECT_TRUE(QFile::exists(banco));
    EXPECT_EQ(janela->findChild<QLabel*>("pnlBanco")->text(), banco);
    // FormCreate adds this entry to a settings file that already exists.
    EXPECT_FALSE(LeIni(pasta.filePath("Data.ini"), "Seguranca", "Chave").isEmpty());
    dados.Conexao.Close();

    // Second case: with no settings file, FormCreate writes one itself and creates the database it
    // names. The connection was closed above so that the new path is really opened.
    QFile::remove(pasta.filePath("Data.ini"));
    ASSERT_TRUE(janela->FormCreate());
    const QString criado = LeIni(pasta.filePath("Data.ini"), "Conexao_ZEOS", "Database");
    EXPECT_TRUE(criado.startsWith(pasta.filePath("xdg"))) << criado.toStdString();
    EXPECT_TRUE(QFile::exists(criado));
}

TEST(ProgramStart, BadSettingsEndTheProgramWithAnErrorCode) {
    QTemporaryDir pasta;
    const QString programa = pasta.filePath("zududurovir");
    // The program looks for Data.ini in its own folder, so it is copied next to the one written
    // below.
    ASSERT_TRUE(QFile::copy(ZUDU_EXECUTAVEL, programa));
    // The path starts with a slash, so the colon does not make it a server address; opening fails
    // on the missing folder.
    GravaIni(pasta.filePath("Data.ini"), "Conexao_ZEOS", "Database",
             pasta.filePath("nao/existe:x"));
    QProcess processo;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // Nobody can close a dialog in the child process. With this variable the messages are expected
    // on standard error instead.
    ambiente.insert("ZUDU_SEM_DIALOGOS", "1");
    ambiente.insert("QT_QPA_PLATFORM", "offscreen");
    processo.setProcessEnvironment(ambiente);
    processo.start(programa, {});
    ASSERT_TRUE(processo.waitForFinished(30000));
    EXPECT_EQ(processo.exitCode(), 1);
    const QString saida = QString::fromUtf8(processo.readAllStandardError());
    const qsizetype primeira = saida.indexOf("Erro ao conectar!");
    const qsizetype segunda = saida.indexOf("Ocorreu um erro na abertura do banco de dados");
    EXPECT_GE(primeira, 0) << saida.toStdString();
    // Being greater than primeira, which is at least 0, proves both that the second message is
    // present and that it comes after the first.
    EXPECT_GT(segunda, primeira) << saida.toStdString();
}

} // namespace
