// Barcode and digitable line of the base layout.
#include "slips/engine/BancoClass.h"
#include "slips/engine/CodigoBarras.h"
#include "slips/engine/Titulo.h"

namespace zudu::slips {

QString TBancoClass::CalcularFatorVencimento(QDate DataVencimento) {
    return fatorVencimento(DataVencimento);
}

QString TBancoClass::CalcularDigitoCodigoBarras(const QString& CodigoBarras) {
    return digitoCodigoBarras(fpModulo, CodigoBarras);
}

// Each bank supplies its own free field.
QString TBancoClass::MontarCampoLivreCodigoBarras(const TTitulo&) {
    return {};
}

// The free field is the part that varies by bank class; the base class passes an empty one. The
// bank number and fpModulo come from this object's own state.
QString TBancoClass::MontarCodigoBarras(const TTitulo& Titulo) {
    return montarCodigoBarras(fpModulo, fpNumero, Titulo.Vencimento(), Titulo.ValorDocumento(),
                              MontarCampoLivreCodigoBarras(Titulo));
}

// Works from the barcode text alone, so the barcode must be built first; the title is not used
// here.
QString TBancoClass::MontarLinhaDigitavel(const QString& CodigoBarras, const TTitulo&) {
    return montarLinhaDigitavel(fpModulo, CodigoBarras);
}

} // namespace zudu::slips
