/*
 * Normalises the beneficiary's data as it is assigned. TipoInscricao must be set before the
 * document and the bank before branch and account, because their values choose the check and the
 * width at that moment.
 */
#include "slips/engine/Boleto.h"
#include "slips/engine/DocumentoFiscal.h"
#include "slips/engine/ErroBoleto.h"
#include "slips/engine/RecordText.h"

namespace zudu::slips {

void TCedente::setCNPJCPF(const QString& valor) {
    const QString digitos = digitsOnly(valor);
    if (digitos.isEmpty()) {
        cnpjCpf_.clear();
        return;
    }
    if (TipoInscricao == TPessoaCedente::pJuridica) {
        // Extra digits on the left are dropped and missing ones filled with zeros. A failed check
        // throws before the stored document changes.
        const QString cnpj = padLeft(digitos.right(14), 14, u'0');
        if (!cnpjValido(cnpj))
            throw ErroBoleto(QStringLiteral("CNPJ inválido: ") + valor);
        cnpjCpf_ = formatarCnpj(cnpj);
    } else {
        const QString cpf = padLeft(digitos.right(11), 11, u'0');
        if (!cpfValido(cpf))
            throw ErroBoleto(QStringLiteral("CPF inválido: ") + valor);
        cnpjCpf_ = formatarCpf(cpf);
    }
}

QString TCedente::numeroNoTamanho(const QString& valor, int tamanho) const {
    const std::optional<int> numero = readInteger(valor);
    // Text that is no number, or zero, stays as typed; "123" at width 5 becomes "00123".
    if (!numero || *numero == 0)
        return valor;
    return zeroFilled(*numero, tamanho);
}

void TCedente::setAgencia(const QString& valor) {
    if (valor != agencia_)
        agencia_ = numeroNoTamanho(valor, boleto_->Banco.TamanhoAgencia());
}

void TCedente::setConta(const QString& valor) {
    if (valor != conta_)
        conta_ = numeroNoTamanho(valor, boleto_->Banco.TamanhoConta());
}

} // namespace zudu::slips
