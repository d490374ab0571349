// libFuzzer entry: any bytes as a return file. The reader may refuse the file with its message
// (ErroBoleto); anything else, a crash or a sanitizer report is a fault.
#include "slips/cnab/BancoCnabTeste.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>

using namespace zudu::slips;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const teste::RelogioFixo relogio(QDateTime(QDate(2026, 1, 15), QTime(9, 8, 7)));
    if (size == 0)
        return 0;
    TBoleto boleto;
    boleto.setRelogio(relogio);
    boleto.Banco.InstalarBancoClass<teste::TBancoCnabTeste>();
    // The beneficiary of the seed files, so mutations get past the checks into the details.
    teste::prepararCedente(boleto.Cedente);
    // The first byte picks the reader's switches; the rest is the file.
    boleto.LeCedenteRetorno = data[0] & 1;
    boleto.LerNossoNumeroCompleto = data[0] & 2;
    QByteArray arquivo(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    QBuffer stream(&arquivo);
    stream.open(QIODevice::ReadOnly);
    try {
        boleto.LerRetorno(&stream);
    } catch (const ErroBoleto&) {
        // A refused file is a correct answer.
    }
    return 0;
}
