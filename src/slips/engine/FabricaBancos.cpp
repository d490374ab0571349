#include "slips/banks/BancoBrasil.h"
#include "slips/engine/Banco.h"

// Each bank layout adds its include and its case here.

namespace zudu::slips {

std::unique_ptr<TBancoClass> CriarBancoClass(TTipoCobranca tipo, TBanco* banco) {
    switch (tipo) {
    case TTipoCobranca::cobBancoDoBrasil:
        return std::make_unique<TBancoBrasil>(banco);
    default:
        return std::make_unique<TBancoClass>(banco);
    }
}

} // namespace zudu::slips
