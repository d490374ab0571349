// Barcode and digitable line of the base layout. Placeholder bodies until they are built.
#include "slips/engine/BancoClass.h"

namespace zudu::slips {

QString TBancoClass::CalcularFatorVencimento(QDate) {
    return {};
}

QString TBancoClass::CalcularDigitoCodigoBarras(const QString&) {
    return {};
}

// Each bank supplies its own free field.
QString TBancoClass::MontarCampoLivreCodigoBarras(const TTitulo&) {
    return {};
}

QString TBancoClass::MontarCodigoBarras(const TTitulo&) {
    return {};
}

QString TBancoClass::MontarLinhaDigitavel(const QString&, const TTitulo&) {
    return {};
}

} // namespace zudu::slips
