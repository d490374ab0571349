#include "slips/engine/CodigoBarras.h"

#include "slips/engine/ErroBoleto.h"
#include "slips/engine/RecordText.h"

#include <algorithm>

namespace zudu::slips {

namespace {

constexpr int kDiasPorCiclo = 9000;
constexpr int kFatorBase = 1000;
const QDate kDataBaseFator(2000, 7, 3);

int fator(QDate vencimento) {
    if (!vencimento.isValid())
        return 0;
    const qint64 dias = vencimento.toJulianDay() - kDataBaseFator.toJulianDay();
    const qint64 fator = dias % kDiasPorCiclo + kFatorBase;
    return fator > 0 ? static_cast<int>(fator) : 0;
}

// A non-negative value that fits the width, zero-filled.
void escreverNumero(QChar* destino, std::int64_t valor, int largura) {
    for (int i = largura - 1; i >= 0; --i) {
        destino[i] = QChar(u'0' + static_cast<char16_t>(valor % 10));
        valor /= 10;
    }
}

// The calculator's own buffer, reused from call to call.
void carregar(TCalcDigito& modulo, QStringView digitos) {
    modulo.Documento.resize(0);
    modulo.Documento.append(digitos);
}

} // namespace

QString fatorVencimento(QDate vencimento) {
    return zeroFilled(fator(vencimento), 4);
}

namespace {

QChar digitoGeral(TCalcDigito& modulo, QStringView semDigito) {
    modulo.CalculoPadrao();
    carregar(modulo, semDigito);
    modulo.Calcular();
    const int digito = modulo.DigitoFinal();
    return QChar(u'0' + (digito >= 1 && digito <= 9 ? digito : 1));
}

QChar digitoCampo(TCalcDigito& modulo, QStringView digitos) {
    modulo.FormulaDigito = TCalcDigFormula::frModulo10;
    modulo.MultiplicadorInicial = 1;
    modulo.MultiplicadorFinal = 2;
    modulo.MultiplicadorAtual = 2;
    carregar(modulo, digitos);
    modulo.Calcular();
    return QChar(u'0' + modulo.DigitoFinal());
}

// Five digits, a point, the rest, then the field's modulo-10 digit, and a blank.
void anexarCampo(QString& linha, TCalcDigito& modulo, QStringView digitos) {
    linha.append(digitos.left(5))
        .append(u'.')
        .append(digitos.mid(5))
        .append(digitoCampo(modulo, digitos))
        .append(u' ');
}

} // namespace

QString digitoCodigoBarras(TCalcDigito& modulo, const QString& semDigito) {
    return QString(digitoGeral(modulo, semDigito));
}

QString montarCodigoBarras(TCalcDigito& modulo, int numeroBanco, QDate vencimento,
                           zudu::db::Currency valor, QStringView campoLivre) {
    if (valor.isNegative())
        throw ErroBoleto(QStringLiteral("Valor do documento negativo não pode constar do código "
                                        "de barras."));
    // Bank (3), currency (1), factor (4), value (10), then the free field; the digit goes in
    // after the currency. The title refuses values beyond the 10 digits.
    QString codigo;
    codigo.reserve(44);
    codigo.resize(18);
    QChar* posicao = codigo.data();
    escreverNumero(posicao, numeroBanco, 3);
    posicao[3] = u'9';
    escreverNumero(posicao + 4, fator(vencimento), 4);
    escreverNumero(posicao + 8, amountToCents(valor), 10);
    codigo.append(campoLivre);
    codigo.insert(4, digitoGeral(modulo, codigo));
    return codigo;
}

// A code shorter than 44 characters (a layout without free field) gives shorter fields.
QString montarLinhaDigitavel(TCalcDigito& modulo, QStringView codigoBarras) {
    const QStringView banco = codigoBarras.left(4);
    const QStringView inicioCampoLivre = codigoBarras.mid(19, 5);
    QChar campo1[9];
    std::copy(inicioCampoLivre.begin(), inicioCampoLivre.end(),
              std::copy(banco.begin(), banco.end(), campo1));
    QString linha;
    linha.reserve(54);
    anexarCampo(linha, modulo, QStringView(campo1, banco.size() + inicioCampoLivre.size()));
    anexarCampo(linha, modulo, codigoBarras.mid(24, 10));
    anexarCampo(linha, modulo, codigoBarras.mid(34, 10));
    linha.append(codigoBarras.mid(4, 1)).append(u' ').append(codigoBarras.mid(5, 14));
    return linha;
}

} // namespace zudu::slips
