/*
 * Leaves the link between output and engine to TBoleto::setImpressor, since nothing here writes
 * boleto_ itself, and gives the base Imprimir, which throws ErroBoleto when no engine is linked or
 * its list is empty.
 */
#include "slips/engine/BoletoImpressor.h"

#include "slips/engine/Boleto.h"
#include "slips/engine/ErroBoleto.h"

namespace zudu::slips {

TBoletoImpressorClass::~TBoletoImpressorClass() {
    if (boleto_)
        boleto_->setImpressor(nullptr);
}

void TBoletoImpressorClass::setBoleto(TBoleto* valor) {
    if (valor)
        valor->setImpressor(this);
    else if (boleto_)
        boleto_->setImpressor(nullptr);
}

void TBoletoImpressorClass::Imprimir() {
    if (!boleto_)
        throw ErroBoleto(QStringLiteral("Componente não está associado a Boleto"));
    if (boleto_->ListadeBoletos.isEmpty())
        throw ErroBoleto(QStringLiteral("Lista de Boletos está vazia"));
}

} // namespace zudu::slips
