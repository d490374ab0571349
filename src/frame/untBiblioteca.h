#pragma once

// The program's utility routines: text trimming and filters, check digits, dates in words,
// settings files, the password cipher, the message dialog and the naming of remittance files.

#include <QDate>
#include <QDateTime>
#include <QMessageBox>
#include <QString>

namespace zudu {

// Blanks and control characters removed at both ends; at most 255 characters kept after the
// leading ones go. Letters outside ASCII stay ("JOSÉ " gives "JOSÉ").
QString TiraEspacos(const QString& texto);

template <typename T> T Iif(bool condicao, const T& seVerdadeiro, const T& seFalso) {
    return condicao ? seVerdadeiro : seFalso;
}
inline QString Iif(bool condicao, const QString& seVerdadeiro, const QString& seFalso) {
    return condicao ? seVerdadeiro : seFalso;
}

// Check digits of the first 11 (CPF) or 14 (CNPJ) characters. A shorter text is false; a
// character read that is not a digit throws std::invalid_argument.
bool ValidaCPF(const QString& texto);
bool ValidaCNPJ(const QString& texto);

// Zeros counted from the untrimmed length, then the trimmed text: (" 7", 3) gives "07".
QString ZerosEsquerda(const QString& texto, int largura);
QString SomenteNumeros(const QString& texto);
// Without ". / , - ( ) :" and blanks.
QString RemoveMascara(const QString& texto);
// Accented Latin letters become plain capitals ("ã" gives "A"); everything else stays.
QString RemoveAcentos(const QString& texto);

QDate PrimeiroDiaMes(const QDate& data);
QDate UltimoDiaMes(const QDate& data);
// "5 de Março de 2024 (Terça-feira)." without a city; "Sao Paulo, 5 de Março de 2024" with one.
QString DataPorExtenso(const QString& cidade, const QDate& data);

// The last `quantidade` characters.
QString DireitaTexto(int quantidade, const QString& texto);
// What follows the last "-" ("001 - CAIXA" gives " CAIXA"); the whole text when there is none.
QString TextoAposHifen(const QString& texto);

// The first free name "cbDDMMnn.rem" in the folder for that day (a name already there in any
// case counts as taken): "cb050303.rem" when cb050301 and cb050302 exist on 5 March.
QString NomeArquivoRemessa(const QString& pasta, const QDate& hoje = QDate::currentDate());
// Name without folder ("/" or "\") and without its extension: "X.RETX.RET" gives "XX.RET".
QString NomeArquivoSemExtensao(const QString& caminho);
// A file time (UTC, as a directory listing gives it) as local date and time.
QDateTime DataHoraArquivo(const QDateTime& instante);

// Empty when the file, section or key is missing.
QString LeIni(const QString& arquivo, const QString& secao, const QString& chave);
// Creates the file and section when missing; throws std::runtime_error when the file cannot be
// read or written.
void GravaIni(const QString& arquivo, const QString& secao, const QString& chave,
              const QString& valor);

// Where the program keeps a file or folder of its own ("Data.ini", "Config.ini", "Recibos"):
// beside the program (name matched without case) when it is there or the program's folder is
// writable, else in the user's data folder (created when missing).
QString ResolveCaminhoPrograma(const QString& nome, const QString& pastaPrograma,
                               const QString& pastaUsuario);
QString CaminhoPrograma(const QString& nome);
// Puts "the program's folder" elsewhere (tests, a second installation on one machine).
void DefinePastaPrograma(const QString& pasta);
// The entry of the folder whose name matches without case, else the name joined to the folder.
QString LocalizaArquivo(const QString& pasta, const QString& nome);

inline const QString kArquivoConexao = QStringLiteral("Data.ini");
inline const QString kArquivoConfiguracao = QStringLiteral("Config.ini");

// The password cipher: "C" enciphers (random first byte, upper-case hexadecimal, 2 + 2n
// digits), "D" deciphers; an empty text or another action gives an empty text. "D" of a text
// that is not hexadecimal throws std::invalid_argument; without a key set it throws
// std::logic_error.
QString CriptografaTexto(const QString& acao, const QString& texto);

// The cipher key is a setting of the installation: 94 characters, kept in the connection file
// under [Seguranca] Chave, the same on every workstation of one database.
inline constexpr int kTamanhoChaveCriptografia = 94;
inline const QString kSecaoSeguranca = QStringLiteral("Seguranca");
inline const QString kChaveCriptografia = QStringLiteral("Chave");
// Upper-case letters and digits with one blank inside.
QString GeraChaveCriptografia();
bool ChaveCriptografiaValida(const QString& chave);
// Throws std::invalid_argument for a key of the wrong form.
void DefineChaveCriptografia(const QString& chave);
QString ChaveCriptografia();
// Reads the key from the connection file and sets it; a file without one gets a new random
// key written first. A key of the wrong form, or a file that cannot be written, throws (a
// replaced key would make every enciphered value unreadable).
QString CarregaChaveCriptografia(const QString& arquivoConexao);

// The kinds of the message dialog, numbered as the program numbers them.
enum class TipoMensagem { Aviso = 0, Erro = 1, Informacao = 2, Confirmacao = 3, Personalizada = 4 };

// The message dialog: title by kind, buttons "Sim", "Não", "Cancelar", "OK"; gives the button
// pressed.
QMessageBox::StandardButton ExibeMensagem(const QString& texto, TipoMensagem tipo,
                                          QMessageBox::StandardButtons botoes = QMessageBox::Ok,
                                          QWidget* dono = nullptr);
// The Yes/No question box: caption "VykSoftware", question icon, No as default unless
// simPadrao. True for Yes.
bool PerguntaSimNao(const QString& pergunta, bool simPadrao = false, QWidget* dono = nullptr);

} // namespace zudu
