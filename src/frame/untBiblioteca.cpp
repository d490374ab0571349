/*
 * General helpers for text, Brazilian document numbers, dates, file names, settings files and a
 * reversible text cipher. Most are independent functions, but the cipher depends on one key held
 * for the whole program: CarregaChaveCriptografia or DefineChaveCriptografia must run before any
 * non-empty text is enciphered or deciphered. Settings are written by reading the whole file,
 * changing one value and saving it, and a read that fails stops the write.
 */
#include "frame/untBiblioteca.h"

#include "platform/text/IniFile.h"
#include "platform/ui/MessageService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <QStandardPaths>
#include <array>
#include <stdexcept>

namespace zudu {
namespace {

constexpr int kTamanhoMaximoTexto = 255;

const std::array<const char16_t*, 12> kMeses = {
    u"Janeiro", u"Fevereiro", u"Março",    u"Abril",   u"Maio",     u"Junho",
    u"Julho",   u"Agosto",    u"Setembro", u"Outubro", u"Novembro", u"Dezembro"};

// Indexed from Sunday.
const std::array<const char16_t*, 7> kDiasSemana = {
    u"Domingo",      u"Segunda-feira", u"Terça-feira", u"Quarta-feira",
    u"Quinta-feira", u"Sexta-feira",   u"Sábado"};

// The blanks on both sides limit the match to whole words inside the text; a particle at the very
// start keeps its capital.
const std::array<const char16_t*, 6> kParticulas = {u" da ",  u" de ",  u" do ",
                                                    u" das ", u" dos ", u" e "};

bool removivelNasPontas(QChar c) {
    return c.isSpace() || c.category() == QChar::Other_Control;
}

QString PrimeiraMaiuscula(const QString& texto) {
    QString s = texto.toLower();
    for (qsizetype i = 0; i < s.size(); ++i)
        if (i == 0 || s[i - 1] == u' ')
            s[i] = s[i].toUpper();
    // Every word has a capital by now, so the particles are lowered again: "RIO DE JANEIRO"
    // becomes "Rio De Janeiro" and then "Rio de Janeiro".
    for (const char16_t* p : kParticulas) {
        const QString particula = QString::fromUtf16(p);
        s.replace(particula, particula, Qt::CaseInsensitive);
    }
    return s;
}

int digito(const QString& texto, qsizetype i) {
    const QChar c = texto[i];
    // Only the digits 0 to 9 pass; QChar::isDigit would also accept digits of other scripts, for
    // which the subtraction below is wrong.
    if (c < u'0' || c > u'9')
        throw std::invalid_argument(
            QStringLiteral("'%1' não é um número válido").arg(c).toStdString());
    return c.unicode() - u'0';
}

// Modulo 11 check digit of the first `pesos.size()` digits (10 or 11 becomes 0).
template <std::size_t N>
int digitoVerificador(const QString& texto, const std::array<int, N>& pesos) {
    int soma = 0;
    for (std::size_t i = 0; i < N; ++i)
        soma += pesos[i] * digito(texto, static_cast<qsizetype>(i));
    // For 123456789 with the weights 10 to 2 the sum is 210; 210 % 11 is 1, so d is 10 and the
    // digit becomes 0.
    const int d = 11 - soma % 11;
    return d >= 10 ? 0 : d;
}

// The first check digit covers N digits and the second covers those plus the first check digit,
// hence one more weight. For 123456789 they are 0 and 9, so 12345678909 is valid. A text that is
// too short gives false, while a character other than a digit among those read throws, so a mask
// must be removed beforehand.
template <std::size_t N>
bool confereDigitos(const QString& texto, const std::array<int, N>& pesos1,
                    const std::array<int, N + 1>& pesos2) {
    if (texto.size() < static_cast<qsizetype>(N) + 2)
        return false;
    const int primeiro = digitoVerificador(texto, pesos1);
    const int segundo = digitoVerificador(texto, pesos2);
    return digito(texto, N) == primeiro && digito(texto, N + 1) == segundo;
}

// The one key shared by cifra and decifra, returned by reference so that DefineChaveCriptografia
// can replace it; empty until then.
QString& chaveAtual() {
    static QString chave;
    return chave;
}

int hexadecimal(QStringView par) {
    int valor = 0;
    for (QChar c : par) {
        const int d = QStringLiteral("0123456789ABCDEF").indexOf(c.toUpper());
        if (d < 0)
            throw std::invalid_argument(
                QStringLiteral("'%1' não é um valor hexadecimal válido").arg(par).toStdString());
        // Each digit shifts the value by one place: "1F" gives 1 * 16 + 15 = 31.
        valor = valor * 16 + d;
    }
    return valor;
}

// Key characters taken from the first, wrapping after the last.
class CursorChave {
public:
    explicit CursorChave(const QString& chave) : chave_(chave) {
        // Also protects the modulo in proximo from a size of zero.
        if (chave_.isEmpty())
            throw std::logic_error("chave de criptografia não definida");
    }
    int proximo() {
        posicao_ = posicao_ % chave_.size();
        return chave_[posicao_++].unicode();
    }

private:
    // Only a reference is kept, so the key must outlive the cursor; chaveAtual holds it in a
    // static.
    const QString& chave_;
    qsizetype posicao_ = 0;
};

QString cifra(const QString& texto) {
    CursorChave chave(chaveAtual());
    // A random start makes the same text come out differently each time, so enciphered values
    // cannot be compared with each other. It is written as the first two digits for decifra to
    // begin with.
    int deslocamento = static_cast<int>(QRandomGenerator::global()->bounded(256));
    QString saida = QStringLiteral("%1").arg(deslocamento, 2, 16, QChar(u'0'));
    for (QChar c : texto) {
        // With offset 16 and key character K (75), the letter A (65) gives 81, and 81 ^ 75 is 26,
        // so the output is "101A". The key holds only ASCII, which keeps the result below 256 and
        // within two digits. Characters 1 to 255 can be recovered.
        const int valor = ((c.unicode() + deslocamento) % 255) ^ chave.proximo();
        saida += QStringLiteral("%1").arg(valor, 2, 16, QChar(u'0'));
        // Each result is the offset of the next character, so both directions must update it in
        // the same way.
        deslocamento = valor;
    }
    return saida.toUpper();
}

QString decifra(const QString& texto) {
    CursorChave chave(chaveAtual());
    int deslocamento = hexadecimal(QStringView(texto).left(2));
    QString saida;
    for (qsizetype p = 2; p + 1 < texto.size(); p += 2) {
        const int valor = hexadecimal(QStringView(texto).mid(p, 2));
        int t = valor ^ chave.proximo();
        // Undoes the modulo 255. For "101A" and key K, t is 81, above the offset 16, and gives 65.
        // When the sum had wrapped, as with 250 + 16 = 266 giving 11, t is not above the offset
        // and 11 + 255 - 16 gives 250.
        t = t <= deslocamento ? t + 255 - deslocamento : t - deslocamento;
        // 255 after an offset of 255 comes out as 0 by the rule above; 0 is never enciphered.
        saida += QChar(t == 0 ? 255 : t);
        deslocamento = valor;
    }
    return saida;
}

QString aspas(const QString& valor) {
    return u'"' + valor + u'"';
}

// The file as it stands; throws when it exists but cannot be read, so that nobody writes over
// what could not be seen.
text::IniFile iniExistente(const QString& arquivo) {
    text::IniFile ini;
    QString erro;
    if (!ini.load(arquivo, &erro))
        throw std::runtime_error(
            QStringLiteral("Não foi possível ler %1: %2").arg(arquivo, erro).toStdString());
    return ini;
}

} // namespace

QString TiraEspacos(const QString& texto) {
    qsizetype inicio = 0;
    while (inicio < texto.size() && removivelNasPontas(texto[inicio]))
        ++inicio;
    // The limit of 255 counts from the first character kept, not from the leading blanks.
    qsizetype fim = std::min(texto.size(), inicio + kTamanhoMaximoTexto);
    // A cut between the two halves of a surrogate pair would leave an invalid character, so the
    // first half goes too.
    if (fim < texto.size() && texto[fim - 1].isHighSurrogate())
        --fim;
    // Runs after the cut, which may itself have left a blank at the end.
    while (fim > inicio && removivelNasPontas(texto[fim - 1]))
        --fim;
    return texto.mid(inicio, fim - inicio);
}

bool ValidaCPF(const QString& texto) {
    return confereDigitos<9>(texto, {10, 9, 8, 7, 6, 5, 4, 3, 2}, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2});
}

bool ValidaCNPJ(const QString& texto) {
    return confereDigitos<12>(texto, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2},
                              {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
}

QString ZerosEsquerda(const QString& texto, int largura) {
    // A text already as wide as largura gets no zeros and is not shortened: "7" at width 2 gives
    // "07", and "123" stays as it is.
    const qsizetype zeros = std::max<qsizetype>(0, largura - texto.size());
    return QString(zeros, u'0') + TiraEspacos(texto);
}

QString SomenteNumeros(const QString& texto) {
    QString s;
    for (QChar c : texto)
        if (c >= u'0' && c <= u'9')
            s.append(c);
    return s;
}

QString RemoveMascara(const QString& texto) {
    static const QString mascara = QStringLiteral("./,-(): ");
    QString s;
    for (QChar c : texto)
        if (!mascara.contains(c))
            s.append(c);
    return s;
}

QString RemoveAcentos(const QString& texto) {
    // Small accented letters also map to capitals, so "José" gives "JosE"; letters without an
    // accent keep their case. Each character is replaced by one, so the length does not change.
    static const std::pair<const char16_t*, char16_t> trocas[] = {
        {u"ÀÁÂÃÄàáâãä", u'A'}, {u"Çç", u'C'},         {u"ÈÉÊËèéêë", u'E'}, {u"ÌÍÎÏìíîï", u'I'},
        {u"Ññ", u'N'},         {u"ÒÓÔÕÖòóôõö", u'O'}, {u"ÙÚÛÜùúûü", u'U'}};
    QString s = texto;
    for (QChar& c : s)
        for (const auto& [acentuadas, simples] : trocas)
            if (QStringView(acentuadas).contains(c))
                c = QChar(simples);
    return s;
}

QDate PrimeiroDiaMes(const QDate& data) {
    return QDate(data.year(), data.month(), 1);
}

QDate UltimoDiaMes(const QDate& data) {
    // Going through the first of the next month handles every month length: February 2024 goes to
    // 1 March and back to the 29th.
    return PrimeiroDiaMes(data).addMonths(1).addDays(-1);
}

// With a city the result is like "Recife, 5 de Março de 2024"; without one it is "5 de Março de
// 2024 (Terça-feira).". The date must be valid, because its month and weekday index the name
// tables.
QString DataPorExtenso(const QString& cidade, const QDate& data) {
    QString s = PrimeiraMaiuscula(cidade);
    if (!cidade.isEmpty())
        s += QStringLiteral(", ");
    s += QStringLiteral("%1 de %2 de %3")
             .arg(data.day())
             .arg(QString::fromUtf16(kMeses[data.month() - 1]))
             .arg(data.year(), 4, 10, QChar(u'0'));
    // Qt numbers Sunday as 7, and the modulo brings it to index 0.
    if (cidade.isEmpty())
        s += QStringLiteral(" (%1).").arg(QString::fromUtf16(kDiasSemana[data.dayOfWeek() % 7]));
    return s;
}

QString DireitaTexto(int quantidade, const QString& texto) {
    // QString::right returns the whole text for a negative count, so that case is answered here.
    return quantidade <= 0 ? QString() : texto.right(quantidade);
}

QString TextoAposHifen(const QString& texto) {
    // Without a hyphen lastIndexOf gives -1, and the whole text is returned.
    return texto.mid(texto.lastIndexOf(u'-') + 1);
}

QString NomeArquivoRemessa(const QString& pasta, const QDate& hoje) {
    QSet<QString> existentes;
    for (const QString& nome : QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden |
                                                     QDir::System | QDir::NoDotAndDotDot))
        existentes.insert(nome.toLower());
    // On 5 March the base is "cb0503"; if cb050301.rem exists, in upper or lower case, the answer
    // is cb050302.rem. After 99 the counter simply takes three digits. The file is not created, so
    // a second call before the caller writes it returns the same name.
    const QString base = QStringLiteral("cb") + hoje.toString(u"ddMM");
    for (int contador = 1;; ++contador) {
        const QString nome =
            base + ZerosEsquerda(QString::number(contador), 2) + QStringLiteral(".rem");
        if (!existentes.contains(nome))
            return nome;
    }
}

QString NomeArquivoSemExtensao(const QString& caminho) {
    QString nome = caminho.mid(std::max(caminho.lastIndexOf(u'/'), caminho.lastIndexOf(u'\\')) + 1);
    const qsizetype ponto = nome.lastIndexOf(u'.');
    if (ponto < 0)
        return nome;
    const QString extensao = nome.mid(ponto);
    return nome.remove(nome.indexOf(extensao), extensao.size());
}

QDateTime DataHoraArquivo(const QDateTime& instante) {
    return instante.toLocalTime();
}

QString LeIni(const QString& arquivo, const QString& secao, const QString& chave) {
    text::IniFile ini;
    ini.load(arquivo);
    return ini.value(secao, chave);
}

void GravaIni(const QString& arquivo, const QString& secao, const QString& chave,
              const QString& valor) {
    // Loading first keeps the other entries, since save writes the whole file.
    text::IniFile ini = iniExistente(arquivo);
    ini.setValue(secao, chave, valor);
    QString erro;
    if (!ini.save(arquivo, &erro))
        throw std::runtime_error(
            QStringLiteral("Não foi possível gravar %1: %2").arg(arquivo, erro).toStdString());
}

QString LocalizaArquivo(const QString& pasta, const QString& nome) {
    const QDir dir(pasta);
    // An exact name wins over one that differs only in case, which matters where the file system
    // tells them apart.
    if (dir.exists(nome))
        return dir.filePath(nome);
    for (const QString& entrada :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (entrada.compare(nome, Qt::CaseInsensitive) == 0)
            return dir.filePath(entrada);
    // Nothing found: the path as asked for, so that the caller can create the file there.
    return dir.filePath(nome);
}

QString ResolveCaminhoPrograma(const QString& nome, const QString& pastaPrograma,
                               const QString& pastaUsuario) {
    const QString aoLado = LocalizaArquivo(pastaPrograma, nome);
    // A file already beside the program is used even in a read-only folder; a new one goes there
    // only if the folder is writable, otherwise to the user's folder.
    if (QFileInfo::exists(aoLado) || QFileInfo(pastaPrograma).isWritable())
        return aoLado;
    // The folder must exist before the caller can create the file in it.
    QDir().mkpath(pastaUsuario);
    return LocalizaArquivo(pastaUsuario, nome);
}

namespace {
QString& pastaProgramaDefinida() {
    static QString pasta;
    return pasta;
}
} // namespace

void DefinePastaPrograma(const QString& pasta) { pastaProgramaDefinida() = pasta; }

QString CaminhoPrograma(const QString& nome) {
    const QString& definida = pastaProgramaDefinida();
    return ResolveCaminhoPrograma(
        nome, definida.isEmpty() ? QCoreApplication::applicationDirPath() : definida,
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString CriptografaTexto(const QString& acao, const QString& texto) {
    // Answered before the key is needed, so empty text does not throw when no key is defined.
    if (texto.isEmpty())
        return {};
    if (acao == u"C")
        return cifra(texto);
    if (acao == u"D")
        return decifra(texto);
    return {};
}

QString GeraChaveCriptografia() {
    static const QString simbolos = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    QRandomGenerator* sorteio = QRandomGenerator::system();
    QString chave;
    for (int i = 0; i < kTamanhoChaveCriptografia; ++i)
        chave += simbolos[sorteio->bounded(static_cast<int>(simbolos.size()))];
    // The blank lands between the second and the next-to-last position, so neither end of a
    // generated key is a blank.
    chave[1 + sorteio->bounded(kTamanhoChaveCriptografia - 2)] = u' ';
    return chave;
}

bool ChaveCriptografiaValida(const QString& chave) {
    if (chave.size() != kTamanhoChaveCriptografia)
        return false;
    for (QChar c : chave)
        if (c < u' ' || c > u'~')
            return false;
    return true;
}

void DefineChaveCriptografia(const QString& chave) {
    // Checked before the assignment, so a refused key leaves the current one in use.
    if (!ChaveCriptografiaValida(chave))
        throw std::invalid_argument("a chave de criptografia deve ter 94 caracteres visíveis");
    chaveAtual() = chave;
}

QString ChaveCriptografia() {
    return chaveAtual();
}

QString CarregaChaveCriptografia(const QString& arquivoConexao) {
    text::IniFile ini = iniExistente(arquivoConexao);
    // A key is generated only when the entry is missing. An existing but invalid one raises an
    // error below instead of being replaced, because text enciphered with one key cannot be read
    // with another.
    if (!ini.contains(kSecaoSeguranca, kChaveCriptografia)) {
        // Quoted, so that a blank at either end survives the trimming of settings files.
        GravaIni(arquivoConexao, kSecaoSeguranca, kChaveCriptografia,
                 aspas(GeraChaveCriptografia()));
        // Read back from the file, so the key put to use is the one later runs will load.
        ini = iniExistente(arquivoConexao);
    }
    const QString chave = ini.value(kSecaoSeguranca, kChaveCriptografia);
    if (!ChaveCriptografiaValida(chave))
        throw std::runtime_error(
            QStringLiteral("A chave [%1] %2 de %3 não tem 94 caracteres visíveis")
                .arg(kSecaoSeguranca, kChaveCriptografia, arquivoConexao)
                .toStdString());
    DefineChaveCriptografia(chave);
    return chave;
}

QMessageBox::StandardButton ExibeMensagem(const QString& texto, TipoMensagem tipo,
                                          QMessageBox::StandardButtons botoes, QWidget* dono) {
    // The cast goes by number, so TipoMensagem and ui::MessageKind must keep the same values in
    // step.
    return ui::showMessage(texto, static_cast<ui::MessageKind>(tipo), botoes, dono);
}

bool PerguntaSimNao(const QString& pergunta, bool simPadrao, QWidget* dono) {
    return ui::askYesNo(pergunta, simPadrao, dono);
}

} // namespace zudu
