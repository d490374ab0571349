/*
 * Checks what surrounds the records of a remittance: mandatory data, file name, folder and final
 * bytes. GerarRemessa refuses an empty list first; later the details are written after a name has
 * been chosen, so another station can take that name in between. Files planted with criarArquivo
 * play that station, and their contents show whether anything was overwritten.
 */
#include "slips/cnab/CnabFixture.h"
#include "slips/engine/ArquivoRemessa.h"

#include <QFileInfo>

namespace zudu::slips::teste {
namespace {

class Remessa : public CnabFixture {
protected:
    Remessa() { titulo("1", "10.00", QDate(2026, 2, 1), QStringLiteral("Ana")); }

    void criarArquivo(const QString& nome, const QByteArray& conteudo = "outra estacao") {
        QFile f(QDir(pasta.path()).filePath(nome));
        // A failed ASSERT leaves only this helper, not the calling test, and it requires a void
        // return type.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }

    QString mensagemDeGerar() {
        return mensagemDeErro([&] { boleto.GerarRemessa(1); });
    }
};

TEST_F(Remessa, MandatoryBeneficiaryDataInOrder) {
    struct Caso {
        std::function<void(TCedente&)> tirar;
        TTipoCobranca tipo;
        QString mensagem;
    };
    // Three cases remove two fields at once, so the message shows which is looked at first: with
    // name and account both missing, the name is reported. An empty branch digit is refused for
    // the first bank type that tries it and accepted for the four after it, where an empty message
    // means no error.
    const Caso casos[] = {
        {[](TCedente& c) {
             c.Nome.clear();
             c.setConta({});
         },
         TTipoCobranca::cobNenhum, "Nome do cedente não informado"},
        {[](TCedente& c) {
             c.setConta({});
             c.ContaDigito.clear();
         },
         TTipoCobranca::cobNenhum, "Conta não informada"},
        {[](TCedente& c) { c.ContaDigito.clear(); }, TTipoCobranca::cobNenhum,
         "Dígito da conta não informado"},
        {[](TCedente& c) {
             c.setAgencia({});
             c.AgenciaDigito.clear();
         },
         TTipoCobranca::cobNenhum, "Agência não informada"},
        {[](TCedente& c) { c.AgenciaDigito.clear(); }, TTipoCobranca::cobBancoDoBrasil,
         "Dígito da agência não informado"},
        {[](TCedente& c) { c.AgenciaDigito.clear(); }, TTipoCobranca::cobItau, ""},
        {[](TCedente& c) { c.AgenciaDigito.clear(); }, TTipoCobranca::cobCaixaEconomica, ""},
        {[](TCedente& c) { c.AgenciaDigito.clear(); }, TTipoCobranca::cobCaixaSicob, ""},
        {[](TCedente& c) { c.AgenciaDigito.clear(); }, TTipoCobranca::cobBanrisul, ""},
    };
    for (const Caso& caso : casos) {
        TBoleto outro;
        outro.Banco.setTipoCobranca(caso.tipo);
        TCedente& c = outro.Cedente;
        c.Nome = "Cedente";
        c.setConta("123");
        c.ContaDigito = "1";
        c.setAgencia("45");
        c.AgenciaDigito = "6";
        caso.tirar(c);
        EXPECT_EQ(mensagemDeErro([&] { outro.ChecarDadosObrigatorios(); }), caso.mensagem);
    }
}

TEST_F(Remessa, EmptyListIsRefusedBeforeAnything) {
    boleto.ListadeBoletos.Clear();
    // A missing name would be an error too, so getting the list's message proves that the list is
    // checked first.
    boleto.Cedente.Nome.clear();
    EXPECT_EQ(mensagemDeGerar(), "Lista de Boletos está vazia");
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_THROW(boleto.GerarRemessaStream(1, buffer), ErroBoleto);
}

// The name is made of cb, day, month and a two-digit counter: cb, 15, 01, 03. The file of the 14th
// does not use up counter 03 of the 15th.
TEST_F(Remessa, DefaultNameTakesTheFirstFreeCounterOfTheDay) {
    criarArquivo("cb150101.rem");
    criarArquivo("cb150102.rem");
    criarArquivo("cb140103.rem");
    const QString caminho = boleto.GerarRemessa(1);
    EXPECT_EQ(QFileInfo(caminho).fileName(), "cb150103.rem");
    EXPECT_EQ(lerArquivo(QDir(pasta.path()).filePath("cb150101.rem")), "outra estacao");
    EXPECT_EQ(boleto.Banco.CalcularNomeArquivoRemessa(),
              QDir(pasta.path()).filePath("cb150104.rem"));
}

TEST_F(Remessa, NameTakenWhileWritingMovesOnOrIsRefused) {
    // Another workstation writes its file between our name check and our write.
    layout->aoEscreverDetalhe = [&](const TTitulo&) { criarArquivo("cb150101.rem"); };
    EXPECT_EQ(QFileInfo(boleto.GerarRemessa(1)).fileName(), "cb150102.rem");
    EXPECT_EQ(lerArquivo(QDir(pasta.path()).filePath("cb150101.rem")), "outra estacao");

    // A default name can move on to the next counter, but a name given by the caller must not
    // change, so the same collision ends in an error.
    layout->aoEscreverDetalhe = [&](const TTitulo&) { criarArquivo("dada.rem"); };
    boleto.NomeArqRemessa = "dada.rem";
    EXPECT_EQ(mensagemDeGerar(),
              "O arquivo de remessa já existe:\r\n" + QDir(pasta.path()).filePath("dada.rem"));
    EXPECT_EQ(lerArquivo(QDir(pasta.path()).filePath("dada.rem")), "outra estacao");
    // The three are the two cb files and dada.rem; the refused run leaves no temporary file
    // behind.
    EXPECT_EQ(arquivoDaPasta().size(), 3) << arquivoDaPasta().join(',').toStdString();
}

TEST_F(Remessa, AllNamesOfTheDayTaken) {
    for (int i = 1; i <= 99; ++i)
        criarArquivo(QStringLiteral("cb1501%1.rem").arg(i, 2, 10, QChar(u'0')));
    EXPECT_EQ(mensagemDeGerar(),
              "Todos os nomes de arquivo de remessa de hoje já existem em:\r\n" + pasta.path());
}

TEST_F(Remessa, FolderIsCreatedWithItsParentsOrRefused) {
    boleto.DirArqRemessa = QDir(pasta.path()).filePath("banco/777/remessas");
    const QString caminho = boleto.GerarRemessa(1);
    EXPECT_TRUE(QFileInfo(caminho).isFile());
    EXPECT_EQ(QFileInfo(caminho).absolutePath(), boleto.DirArqRemessa);
    // The usual permissions of a new file, not those of a private temporary one.
    criarArquivo("referencia");
    // Comparing with a file made in the same folder keeps the check valid under any umask.
    EXPECT_EQ(QFileInfo(caminho).permissions(),
              QFileInfo(QDir(pasta.path()).filePath("referencia")).permissions());

    criarArquivo("um-arquivo");
    // No folder can be created below a plain file, so creating the parents has to fail.
    boleto.DirArqRemessa = QDir(pasta.path()).filePath("um-arquivo/remessas");
    EXPECT_EQ(mensagemDeGerar(), "Diretório inválido:\r\n" + boleto.DirArqRemessa);
}

TEST(ConteudoRemessa, EveryLineBreakInsideAnEntryBecomesCrLf) {
    // A break inside an entry and the one that ends it both count: "C\rD\r" gives C, D and an
    // empty line. An existing CR LF stays a single break.
    EXPECT_EQ(conteudoRemessa({"A\nB", "", "C\rD\r", "E\r\nF"}, false),
              "A\r\nB\r\n\r\nC\r\nD\r\n\r\nE\r\nF\r\n");
    // Lone breaks double an entry's bytes, beyond the room kept for the largest one.
    EXPECT_EQ(conteudoRemessa({"\n\n", "\n\n", "\n\n", "\n\n"}, false),
              QByteArray("\r\n").repeated(12));
    // The emoji takes two UTF-16 units but must become one ?, while € has its own byte, 0x80.
    EXPECT_EQ(conteudoRemessa({"Ação €", "ß😀"}, false), "A\xE7\xE3o \x80\r\n\xDF?\r\n");
    // With accents removed, € becomes a blank although the code page has it.
    EXPECT_EQ(conteudoRemessa({"Ação €"}, true), "Acao  \r\n");
}

} // namespace
} // namespace zudu::slips::teste
