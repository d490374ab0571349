/*
 * Manages the lifetime of the slip engine, its titles and its link to a printer. The engine and
 * the printer point at each other, and both pointers change together so that neither is left
 * dangling. Printing and PDF output first require a printer and then check the mandatory data
 * before control passes to it.
 */
#include "slips/engine/Boleto.h"

#include "slips/engine/BoletoImpressor.h"
#include "slips/engine/Clock.h"
#include "slips/engine/ErroBoleto.h"

namespace zudu::slips {

TBoleto::TBoleto() : relogio_(&systemClock()) {}

TBoleto::~TBoleto() {
    // Titles are built with a reference to this engine, so they are destroyed while its other
    // members still exist.
    ListadeBoletos.Clear();
    if (impressor_)
        impressor_->boleto_ = nullptr;
}

void TBoleto::setImpressor(TBoletoImpressorClass* valor) {
    if (valor == impressor_)
        return;
    if (impressor_)
        impressor_->boleto_ = nullptr;
    impressor_ = valor;
    if (!valor)
        return;
    // A printer serves one engine at a time, so the engine that held it before loses its pointer.
    if (valor->boleto_ && valor->boleto_ != this)
        valor->boleto_->impressor_ = nullptr;
    valor->boleto_ = this;
}

TTitulo& TBoleto::CriarTituloNaLista() {
    std::unique_ptr<TTitulo> titulo(new TTitulo(*this));
    // Taken before the move, which empties the unique_ptr; the title stays at the same address.
    TTitulo& criado = *titulo;
    ListadeBoletos.Add(std::move(titulo));
    return criado;
}

void TBoleto::exigirImpressor() const {
    if (!impressor_)
        throw ErroBoleto(QStringLiteral("Nenhum componente \"Impressor\" associado"));
}

void TBoleto::Imprimir() {
    exigirImpressor();
    if (Banco.Numero() == 0)
        throw ErroBoleto(QStringLiteral("Banco não definido, impossivel listar boleto"));
    ChecarDadosObrigatorios();
    impressor_->Imprimir();
}

void TBoleto::GerarPDF() {
    exigirImpressor();
    ChecarDadosObrigatorios();
    impressor_->GerarPDF();
}

} // namespace zudu::slips
