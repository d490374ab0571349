#include "slips/engine/Banco.h"

// Each bank layout adds its include and its case here.

namespace zudu::slips {

std::unique_ptr<TBancoClass> CriarBancoClass(TTipoCobranca tipo, TBanco* banco) {
    switch (tipo) {
    default:
        return std::make_unique<TBancoClass>(banco);
    }
}

} // namespace zudu::slips
