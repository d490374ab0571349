// Generic CNAB 400 header, trailer and message record.
#include "slips/engine/BancoClass.h"
#include "slips/engine/Boleto.h"
#include "slips/engine/RegistroCnab.h"

namespace zudu::slips {

namespace {

// The digits of a text read as a whole number; 0 when there are none.
std::int64_t numeroOuZero(QStringView texto) {
    // The conversion needs the whole trimmed text to be a number: " 017 " gives 17, while "17A" or
    // an empty text gives 0.
    bool ok = false;
    const qlonglong valor = texto.trimmed().toLongLong(&ok);
    return ok ? valor : 0;
}

// Takes the count of records already written, so 3 before this one give "000004".
QString sequencia(qsizetype registrosAntes) {
    return zeroFilled(registrosAntes + 1, 6);
}

} // namespace

// The sequence number is the fixed 000001, so this must be the first record appended to the list.
void TBancoClass::GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa) {
    const TCedente& cedente = Cedente();
    RegistroCnab header(400);
    header.literal(u"01REMESSA01")
        .texto(u"COBRANCA", 15)
        .numero(cedente.CodigoCedente, 20)
        .texto(cedente.Nome, 30)
        .numero(Numero(), 3)
        .texto(Nome(), 15)
        .data(Relogio().today(), u"ddmmyy")
        .brancos(7)
        .textoDireita(CodParametroMovimento(), 3)
        .numero(NumeroRemessa, 7)
        .brancos(277)
        .literal(u"000001");
    ARemessa.append(upperAsciiLetters(header.str()));
}

// The sequence comes from the list size, so this goes last, after the other records are in the
// list: five entries give 000006.
void TBancoClass::GerarRegistroTrailler400(QStringList& ARemessa) {
    RegistroCnab trailer(400);
    trailer.literal(u"9").brancos(393).literal(sequencia(ARemessa.size()));
    ARemessa.append(upperAsciiLetters(trailer.str()));
}

// Returns the record instead of appending it, and an empty string when the title has fewer than
// two messages. QtdRegistros is the number of records that come before this one.
QString TBancoClass::GerarRegistroMensagem400(const TTitulo& Titulo, int QtdRegistros) {
    const TNossoNumeroRemessa nossoNumero = MontarNossoNumeroRemessa(Titulo);
    if (Titulo.Mensagem.size() <= 1)
        return {};
    const TCedente& cedente = Cedente();
    RegistroCnab registro(400);
    registro.literal(u"2");
    // Message 0 is left out of this record. Missing lines still take 80 blanks, or the fields
    // after them would shift: three messages give two texts and two blank blocks.
    for (int linha = 1; linha <= 4; ++linha) {
        if (linha < Titulo.Mensagem.size())
            registro.texto(removeAccents(Titulo.Mensagem[linha]), 80);
        else
            registro.brancos(80);
    }
    // Nosso numero and digits are fitted to 11 and 1 so the record keeps its 400 characters.
    registro.zeros(6)
        .zeros(13)
        .zeros(6)
        .zeros(13)
        .brancos(7)
        .numero(numeroOuZero(Titulo.Carteira()), 3)
        .numero(numeroOuZero(digitsOnly(cedente.Agencia())), 5)
        .numero(numeroOuZero(digitsOnly(cedente.Conta())), 7)
        .texto(cedente.ContaDigito, 1)
        .numero(nossoNumero.NossoNumero, 11)
        .numero(nossoNumero.Digito, 1)
        .literal(sequencia(QtdRegistros));
    return registro.str();
}

} // namespace zudu::slips
