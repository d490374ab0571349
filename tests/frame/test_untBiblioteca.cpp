/*
 * Checks the free functions of untBiblioteca: text trimming and filtering, CPF and CNPJ digits,
 * dates, file names, INI files, the text cipher, configuration paths and message boxes. Much of it
 * is tables of input and expected result, looped over with the input printed on failure. The
 * cipher key is shared by the whole process: DefineChaveCriptografia and CarregaChaveCriptografia
 * replace it, so the cipher tests set or load the key they need before relying on it. Tests that
 * touch the disk work in a QTemporaryDir, removed when the test ends.
 */
#include "frame/untBiblioteca.h"
#include "platform/ui/MessageScript.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>
#include <unistd.h>

using namespace zudu;

namespace {

QString u(const char16_t* s) {
    return QString::fromUtf16(s);
}

// WriteOnly truncates, so calling this on an existing file replaces its contents. A failed
// ASSERT_TRUE leaves only this helper, not the calling test, which goes on without the file. The
// QFile destructor closes the file, so the data is written out before the caller reads it.
void touch(const QString& path, const QByteArray& contents = {}) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contents);
}

// A file that cannot be opened and an empty one both give an empty array, so compare the result
// only with contents that are not empty.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The fixed ciphertexts in CriptografaTexto hold for this key alone: changing one of its 94
// characters means working them out again.
const QString kChaveTeste = QStringLiteral("Q7W2E9R4T1Y6U3I8O5P0ASDFGHJKLZXCVBNMQ7W2 "
                                           "9R4T1Y6U3I8O5P0ASDFGHJKLZXCVBNMQ7W2E9R4T1Y6U3I8O5P0AS");

} // namespace

// The table fixes the order of the steps: leading blanks go first, then the text is cut to 255
// characters, then trailing blanks go. Two blanks and 300 letters still give 255 letters, not 253.
// With 254 letters, three blanks and a "b", the cut leaves one blank at the end, which is then
// removed. Control characters, 0x7F and the no-break space count as blanks at the ends; blanks
// inside the text stay.
TEST(untBiblioteca, TiraEspacos) {
    const QString letras300(300, u'a');
    const struct {
        QString texto, esperado;
    } casos[] = {
        {" abc ", "abc"},
        {"\t\r\n abc\x01\x7F", "abc"},
        {"a  b", "a  b"},
        {u(u"JOSÉ"), u(u"JOSÉ")},
        {u(u" José\u00A0"), u(u"José")},
        {u(u"Ézio"), u(u"Ézio")},
        {"", ""},
        {" \t ", ""},
        {letras300, letras300.left(255)},
        {"  " + letras300, letras300.left(255)},
        {QString(254, u'a') + "   b", QString(254, u'a')},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TiraEspacos(c.texto), c.esperado) << c.texto.toStdString();
}

TEST(untBiblioteca, Iif) {
    EXPECT_EQ(Iif(true, QStringLiteral("S"), QStringLiteral("N")), QStringLiteral("S"));
    EXPECT_EQ(Iif(false, "Sim", "Não"), u(u"Não"));
    EXPECT_EQ(Iif(true, "ab", "cd"), "ab");
    EXPECT_EQ(Iif(false, 1, 2), 2);
    EXPECT_EQ(Iif(true, QDate(2024, 1, 1), QDate()), QDate(2024, 1, 1));
    // The chosen value is itself false here, so returning the condition instead of the second
    // argument would fail.
    EXPECT_FALSE(Iif(true, false, true));
}

// Worked case: 529982247 weighted 10 down to 2 sums to 295, which leaves 9 modulo 11, so the first
// digit is 11 - 9 = 2. With that 2 added and weights 11 down to 2 the sum is 347, remainder 6,
// second digit 5. Eleven equal digits are accepted, as the sums agree with them. Fewer than eleven
// digits give false, and whatever follows the eleventh is ignored.
TEST(untBiblioteca, ValidaCPFeCNPJ) {
    const struct {
        const char* numero;
        bool valido;
    } cpfs[] = {
        {"52998224725", true},
        {"11144477735", true},
        {"12345678909", true},
        {"52998224726", false},
        {"52998234725", false},
        {"52998224715", false},
        {"11111111111", true},
        {"00000000000", true},
        {"12345678900", false},
        {"5299822472", false},
        {"", false},
        {"529982247250000", true},
    };
    for (const auto& c : cpfs)
        EXPECT_EQ(ValidaCPF(c.numero), c.valido) << c.numero;
    // For 112223330001 the weights 5 to 2 and then 9 to 2 give 102, remainder 3, digit 8; the
    // second pass gives 120, remainder 10, digit 1. Fourteen ones fail because the first digit
    // would have to be 8.
    const struct {
        const char* numero;
        bool valido;
    } cnpjs[] = {
        {"11222333000181", true},  {"11444777000161", true},  {"33000167000101", true},
        {"11222333000182", false}, {"11222333100181", false}, {"00000000000000", true},
        {"11111111111111", false}, {"1122233300018", false},
    };
    for (const auto& c : cnpjs)
        EXPECT_EQ(ValidaCNPJ(c.numero), c.valido) << c.numero;
    // Punctuation or a letter is a caller's error and throws, unlike a wrong number, which returns
    // false. Masked input has to go through RemoveMascara first.
    EXPECT_THROW(ValidaCPF("529.982.247-25"), std::invalid_argument);
    EXPECT_THROW(ValidaCPF("5299822472X"), std::invalid_argument);
    EXPECT_THROW(ValidaCNPJ("11.222.333/0001-81"), std::invalid_argument);
    EXPECT_TRUE(ValidaCNPJ(RemoveMascara("11.222.333/0001-81")));
}

// The width is a minimum: "123" at width 2 is not cut. In " 7" at width 3 the blank counts towards
// the length but is dropped, so a single zero is added and the result has two characters.
TEST(untBiblioteca, FiltrosDeTexto) {
    const struct {
        QString texto;
        int largura;
        QString esperado;
    } zeros[] = {{"7", 2, "07"}, {"123", 2, "123"}, {" 7", 3, "07"}, {"", 3, "000"}, {"7", 0, "7"}};
    for (const auto& c : zeros)
        EXPECT_EQ(ZerosEsquerda(c.texto, c.largura), c.esperado) << c.texto.toStdString();

    EXPECT_EQ(SomenteNumeros("(11) 9876-5432 ramal 2"), "11987654322");
    // These are Arabic-Indic digits, which QChar::isDigit would accept; only '0' to '9' may pass.
    EXPECT_EQ(SomenteNumeros(u(u"abc١٢")), "");
    EXPECT_EQ(RemoveMascara("(6) 3-4"), "634");
    EXPECT_EQ(RemoveMascara("1.2/3-4"), "1234");
    EXPECT_EQ(RemoveMascara("12:30, x_y"), "1230x_y");
    // An accented letter becomes a plain capital whatever its case, while unaccented letters keep
    // theirs: "São" gives "SAo".
    EXPECT_EQ(RemoveAcentos(u(u"São João ÀÉÎÕÜ çÇñÑ")), "SAo JoAo AEIOU CCNN");
    EXPECT_EQ(RemoveAcentos(u(u"ação € ß ý")), u(u"aCAo € ß ý"));

    const struct {
        int quantidade;
        QString texto, esperado;
    } direita[] = {{3, "ABCDEF", "DEF"}, {10, "ABC", "ABC"}, {0, "ABC", ""}, {-1, "ABC", ""}};
    for (const auto& c : direita)
        EXPECT_EQ(DireitaTexto(c.quantidade, c.texto), c.esperado) << c.quantidade;

    // The cut is at the last hyphen, and the blank after it is kept. Text without a hyphen comes
    // back whole.
    const struct {
        QString texto, esperado;
    } hifen[] = {{"001 - CAIXA", " CAIXA"}, {"ABC", "ABC"}, {"A-B-C", "C"}, {"ABC-", ""}};
    for (const auto& c : hifen)
        EXPECT_EQ(TextoAposHifen(c.texto), c.esperado) << c.texto.toStdString();
}

// Covers February in a leap and a common year, dates already on either limit, and December, whose
// last day must not slip into the next year.
TEST(untBiblioteca, LimitesDoMes) {
    const struct {
        QDate data, primeiro, ultimo;
    } casos[] = {
        {{2024, 2, 10}, {2024, 2, 1}, {2024, 2, 29}},
        {{2024, 2, 29}, {2024, 2, 1}, {2024, 2, 29}},
        {{2023, 2, 1}, {2023, 2, 1}, {2023, 2, 28}},
        {{2024, 1, 31}, {2024, 1, 1}, {2024, 1, 31}},
        {{2024, 12, 15}, {2024, 12, 1}, {2024, 12, 31}},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(PrimeiroDiaMes(c.data), c.primeiro) << c.data.toString().toStdString();
        EXPECT_EQ(UltimoDiaMes(c.data), c.ultimo) << c.data.toString().toStdString();
    }
}

// Without a city the text ends with the weekday and a full stop; with one, both are left out. City
// words get a capital first letter and the rest in lower case, accents included, while "de", "do",
// "dos" and "e" stay small even when typed as "Do".
TEST(untBiblioteca, DataPorExtenso) {
    const struct {
        QString cidade;
        QDate data;
        const char16_t* esperado;
    } casos[] = {
        {"", {2024, 3, 5}, u"5 de Março de 2024 (Terça-feira)."},
        {"SAO PAULO", {2024, 3, 5}, u"Sao Paulo, 5 de Março de 2024"},
        {"RIO DE JANEIRO", {2024, 12, 25}, u"Rio de Janeiro, 25 de Dezembro de 2024"},
        {u(u"SÃO JOSÉ DOS CAMPOS"), {2025, 1, 1}, u"São José dos Campos, 1 de Janeiro de 2025"},
        {"santa rita Do sapucai e OUTRAS",
         {2024, 7, 9},
         u"Santa Rita do Sapucai e Outras, 9 de Julho de 2024"},
        {"", {2024, 3, 10}, u"10 de Março de 2024 (Domingo)."},
        {"", {2024, 3, 9}, u"9 de Março de 2024 (Sábado)."},
        {"", {2024, 3, 4}, u"4 de Março de 2024 (Segunda-feira)."},
    };
    for (const auto& c : casos)
        EXPECT_EQ(DataPorExtenso(c.cidade, c.data), u(c.esperado));
}

// The name is "cb", day, month and a sequence number: 5 March gives cb0503 and then 01. The file
// in capitals counts as number 02, whereas cb060303 belongs to another day and does not, so the
// next is 03.
TEST(untBiblioteca, NomesDeArquivo) {
    QTemporaryDir pasta;
    const QDate hoje(2024, 3, 5);
    EXPECT_EQ(NomeArquivoRemessa(pasta.path(), hoje), "cb050301.rem");
    touch(pasta.filePath("cb050301.rem"));
    touch(pasta.filePath("CB050302.REM"));
    touch(pasta.filePath("cb060303.rem"));
    EXPECT_EQ(NomeArquivoRemessa(pasta.path(), hoje), "cb050303.rem");
    // With 01 to 99 all taken, the number grows to three digits instead of starting again.
    for (int i = 3; i <= 99; ++i)
        touch(pasta.filePath(QStringLiteral("cb0503%1.rem").arg(i, 2, 10, QChar(u'0'))));
    EXPECT_EQ(NomeArquivoRemessa(pasta.path(), hoje), "cb0503100.rem");

    // Both slashes and backslashes end the folder part. Only the first ".RET" in capitals is taken
    // out, wherever it stands: "X.RETX.RET" keeps its second one, and in "a.ret.RET" the small one
    // is passed over.
    const struct {
        QString caminho, esperado;
    } semExtensao[] = {
        {"C:\\RET\\BANCO.RET", "BANCO"},
        {"X.RETX.RET", "XX.RET"},
        {"/ret/CB0101.RET", "CB0101"},
        {"SEMEXT", "SEMEXT"},
        {"/a.b/ARQ", "ARQ"},
        {"a.ret.RET", "a.ret"},
    };
    for (const auto& c : semExtensao)
        EXPECT_EQ(NomeArquivoSemExtensao(c.caminho), c.esperado) << c.caminho.toStdString();
}

TEST(untBiblioteca, DataHoraArquivoPassaParaAHoraLocal) {
    const QByteArray tzAntes = qgetenv("TZ");
    // POSIX counts the offset westwards, so "<-03>3" is three hours behind UTC and 02:30 on the
    // 5th becomes 23:30 on the 4th. tzset makes the C library read the changed variable.
    qputenv("TZ", "<-03>3");
    tzset();
    const QDateTime local = DataHoraArquivo(QDateTime(QDate(2024, 3, 5), QTime(2, 30), Qt::UTC));
    EXPECT_EQ(local.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(local.date(), QDate(2024, 3, 4));
    EXPECT_EQ(local.time(), QTime(23, 30));
    qputenv("TZ", tzAntes);
    tzset();
}

// Section and key names match whatever their case, so the write to "impressora" is found under
// "IMPRESSORA". Reading a missing file, section or key gives an empty string, but writing into a
// folder that does not exist throws.
TEST(untBiblioteca, LeEGravaIni) {
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath("Config.ini");
    EXPECT_EQ(LeIni(arquivo, "IMPRESSORA", "caminho_relatorio"), "");
    GravaIni(arquivo, "IMPRESSORA", "caminho_relatorio", u(u"/srv/Relatórios"));
    GravaIni(arquivo, "impressora", "CAMINHO_CONTRATO", "/srv/Contratos");
    GravaIni(arquivo, "IMAGENS", "papelparede", "fundo.jpg");
    EXPECT_EQ(LeIni(arquivo, "Impressora", "Caminho_Relatorio"), u(u"/srv/Relatórios"));
    EXPECT_EQ(LeIni(arquivo, "IMPRESSORA", "caminho_contrato"), "/srv/Contratos");
    EXPECT_EQ(LeIni(arquivo, "IMAGENS", "splash"), "");
    EXPECT_EQ(LeIni(arquivo, "CONFIGURACAO", "pesquisa_cep"), "");
    EXPECT_THROW(GravaIni(pasta.filePath("falta/Config.ini"), "A", "b", "c"), std::runtime_error);
}

TEST(untBiblioteca, CriptografaTexto) {
    DefineChaveCriptografia(kChaveTeste);
    const QRegularExpression hexadecimal(QStringLiteral("^([0-9A-F]{2})+$"));
    const QString todos = [] {
        QString s;
        for (int c = 1; c <= 255; ++c)
            s += QChar(c);
        return s;
    }();
    // The inputs include every code from 1 to 255 and a text of 300 characters, longer than the
    // key. Output is two hex digits for the random first byte plus two per character, so ten
    // characters give 22.
    for (const QString& texto :
         {QString("a"), QString("senha12345"), u(u"Ação ÿ~!"), todos, QString(300, QChar(255))}) {
        const QString cifrado = CriptografaTexto("C", texto);
        EXPECT_EQ(cifrado.size(), 2 + 2 * texto.size());
        EXPECT_TRUE(hexadecimal.match(cifrado).hasMatch()) << cifrado.toStdString();
        EXPECT_EQ(CriptografaTexto("D", cifrado), texto);
    }
    EXPECT_EQ(CriptografaTexto("C", "senha12345").size(), 22);

    // Values written by the rule itself, across the end of the key, with a random first byte
    // of 255 before a 255.
    EXPECT_EQ(CriptografaTexto("D", "1000"), "A");
    // Each character is added to the previous output byte modulo 255, then combined by xor with
    // the next key character. "1000" comes from 16 + 65 = 81, and 81 xor 'Q' (81) is 0. Here 255 +
    // 255 leaves 0, and 0 xor 81 is 0x51. Codes 0 and 255 are equal modulo 255, so decoding has to
    // choose 255.
    EXPECT_EQ(CriptografaTexto("D", "FF51"), QString(QChar(255)));
    EXPECT_EQ(CriptografaTexto("D",
                               "3CDE73B62DCBD256B28641380E7BAF9883E83B3168D1A99784F76DD14A363D3729"
                               "0B0276E048B6A7D02D53C3372355CE243DB1BE3EC926205BE667F107102931CF"
                               "68E766FE01183CDA66F40451F46F83D263F93996AB26D97DA621DF7FAE73B41F"
                               "C4083B8B56FB22"),
              u(u"Senha 10 é ÿ !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
                u"abcdefghijklmnopqrstuvwxyz"));
    EXPECT_EQ(CriptografaTexto("D", "1000a"), "A"); // a trailing odd digit is ignored

    // The random first byte alters everything after it, so twenty runs over one text must not all
    // agree; some repeats are allowed.
    QSet<QString> resultados;
    for (int i = 0; i < 20; ++i)
        resultados.insert(CriptografaTexto("C", "senha"));
    EXPECT_GT(resultados.size(), 1);

    // Empty text stays empty, without even the first byte, and an unknown mode also returns empty
    // text. Digits that are not hexadecimal throw.
    EXPECT_EQ(CriptografaTexto("C", ""), "");
    EXPECT_EQ(CriptografaTexto("D", ""), "");
    EXPECT_EQ(CriptografaTexto("X", "senha"), "");
    EXPECT_THROW(CriptografaTexto("D", "10ZZ"), std::invalid_argument);
    EXPECT_THROW(CriptografaTexto("D", "senha"), std::invalid_argument);
}

TEST(untBiblioteca, ChaveDaInstalacao) {
    const QString chave = GeraChaveCriptografia();
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^[A-Z0-9]+ [A-Z0-9]+$")).match(chave).hasMatch());
    EXPECT_EQ(chave.size(), kTamanhoChaveCriptografia);
    EXPECT_NE(GeraChaveCriptografia(), chave);
    EXPECT_THROW(DefineChaveCriptografia("CURTA"), std::invalid_argument);

    QTemporaryDir pasta;
    const QString dataIni = pasta.filePath("Data.ini");
    const QByteArray conexao = "[Conexao_ZEOS]\r\nDatabase=/dados/DADOS.FDB\r\n";
    touch(dataIni, conexao);
    const QString nova = CarregaChaveCriptografia(dataIni);
    EXPECT_TRUE(ChaveCriptografiaValida(nova));
    EXPECT_EQ(ChaveCriptografia(), nova);
    // The key is added after the existing contents, whose bytes and CRLF line ends must survive.
    // The second load has to return the stored key, not create another, or text enciphered earlier
    // could no longer be read.
    EXPECT_TRUE(readFile(dataIni).startsWith(conexao));
    EXPECT_EQ(CarregaChaveCriptografia(dataIni), nova);

    // A key with a blank at either end survives, quoted; one of the wrong form is refused and
    // the file is left as it was.
    const QString ponta = u' ' + kChaveTeste.mid(1);
    touch(dataIni, "[SEGURANCA]\nchave=\"" + ponta.toLatin1() + "\"\n");
    EXPECT_EQ(CarregaChaveCriptografia(dataIni), ponta);
    touch(dataIni, "[Seguranca]\nChave=CURTA\n");
    EXPECT_THROW(CarregaChaveCriptografia(dataIni), std::runtime_error);
    EXPECT_EQ(readFile(dataIni), QByteArray("[Seguranca]\nChave=CURTA\n"));
    // The refused load leaves the key from the previous load in use.
    EXPECT_EQ(ChaveCriptografia(), ponta);
}

TEST(untBiblioteca, ArquivosDeConfiguracao) {
    QTemporaryDir raiz;
    const QString programa = raiz.filePath("programa");
    const QString usuario = raiz.filePath("usuario");
    QDir().mkpath(programa);

    // With no such file anywhere, the answer is the path in the writable program folder, spelt as
    // asked. Once DATA.INI exists, its own spelling is returned, which matters where file names
    // are case-sensitive.
    EXPECT_EQ(ResolveCaminhoPrograma("Data.ini", programa, usuario),
              QDir(programa).filePath("Data.ini"));
    touch(QDir(programa).filePath("DATA.INI"));
    EXPECT_EQ(ResolveCaminhoPrograma("Data.ini", programa, usuario),
              QDir(programa).filePath("DATA.INI"));
    EXPECT_EQ(LocalizaArquivo(programa, "data.ini"), QDir(programa).filePath("DATA.INI"));

    // A program folder that cannot be written sends the files to the user's folder, except
    // those already beside the program.
    QString fechada = raiz.filePath("sem-acesso");
    if (geteuid() == 0)
        fechada = raiz.filePath("inexistente"); // the superuser may write anywhere
    else
        ASSERT_TRUE(QDir().mkpath(fechada) &&
                    QFile::setPermissions(fechada, QFile::ReadOwner | QFile::ExeOwner));
    EXPECT_EQ(ResolveCaminhoPrograma("Config.ini", fechada, usuario),
              QDir(usuario).filePath("Config.ini"));
    // The test never creates this folder, so resolving the path must have done it.
    EXPECT_TRUE(QDir(usuario).exists());
    touch(QDir(usuario).filePath("config.INI"));
    EXPECT_EQ(ResolveCaminhoPrograma("Config.ini", fechada, usuario),
              QDir(usuario).filePath("config.INI"));
}

TEST(untBiblioteca, ExibeMensagemEPerguntaPassamPeloServico) {
    ui::MessageScript roteiro;
    // Answers are used up in order, one for each of the three calls below.
    roteiro.answer(QMessageBox::Ok).answerYes().answerNo();
    EXPECT_EQ(ExibeMensagem(u(u"Falha na gravação! Verifique se todos os dados estão corretos."),
                            TipoMensagem::Erro),
              QMessageBox::Ok);
    EXPECT_TRUE(PerguntaSimNao(u(u"Deseja imprimir Recibo?"), true));
    // Without the second argument the default button is No, so a stray Enter does not confirm.
    EXPECT_FALSE(PerguntaSimNao("Confirma a exclusão?"));

    ASSERT_EQ(roteiro.asked().size(), 3);
    EXPECT_EQ(roteiro.asked()[0].title, "Erro");
    EXPECT_EQ(roteiro.asked()[0].kind, ui::MessageKind::Error);
    EXPECT_EQ(roteiro.asked()[0].buttons, QMessageBox::Ok);
    EXPECT_EQ(roteiro.asked()[1].defaultButton, QMessageBox::Yes);
    EXPECT_EQ(roteiro.asked()[2].defaultButton, QMessageBox::No);
    EXPECT_EQ(roteiro.askedTexts()[2], u(u"Confirma a exclusão?"));
    EXPECT_EQ(roteiro.asked()[2].title, "VykSoftware");
}
