// Default remittance file name.
#include "slips/engine/ArquivoRemessa.h"
#include "slips/engine/BancoClass.h"
#include "slips/engine/Boleto.h"
#include "slips/engine/ErroBoleto.h"
#include "slips/engine/RecordText.h"

#include <QFileInfo>

namespace zudu::slips {

// A name set in NomeArqRemessa is used as it is, even if that file exists. Otherwise the first
// free name of the day is taken: on 5 March that is cb050301.rem, then cb050302.rem.
QString TBancoClass::CalcularNomeArquivoRemessa() {
    const TBoleto& boleto = Boleto();
    if (!boleto.NomeArqRemessa.isEmpty())
        return caminhoNaPasta(boleto.DirArqRemessa, boleto.NomeArqRemessa);
    const QString prefixo = QStringLiteral("cb") + dateText(Relogio().today(), u"ddmm");
    // The counter has two columns in the name, hence the limit of 99.
    for (int contador = 1; contador <= 99; ++contador) {
        const QString caminho = caminhoNaPasta(
            boleto.DirArqRemessa, prefixo + zeroFilled(contador, 2) + QStringLiteral(".rem"));
        // Nothing is created here, so the same name comes back until a file is written under it.
        if (!QFileInfo::exists(caminho))
            return caminho;
    }
    throw ErroBoleto(
        QStringLiteral("Todos os nomes de arquivo de remessa de hoje já existem em:\r\n") +
        boleto.DirArqRemessa);
}

} // namespace zudu::slips
