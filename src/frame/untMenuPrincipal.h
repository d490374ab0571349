#pragma once

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace zudu {

// What the main window does after an entry's window closes.
enum class AposFechar { Nada, VerificaStatus, RecarregaEmpresa, RecarregaParametros };

// One entry of the ribbon. `menu`/`entrada` are the permission words (empty: no check).
// `abre` creates the window owned by `dono`, shows it modally and releases it; an entry whose
// window does not exist yet has none and stays visible but disabled. `programa` names the
// "Config.ini" key of a companion program started instead of a window.
struct EntradaMenu {
    QString pagina;
    QString grupo; // caption of the drop-down button that holds the entry; empty: its own button
    QString legenda;
    QString nomeObjeto;
    QString menu;
    QString entrada;
    std::function<void(QWidget* dono)> abre;
    AposFechar apos = AposFechar::Nada;
    QString programa;
    bool somenteAdministrador = false;
};

// Who owns an entry's window: the main window, or the application (no owner).
enum class DonoJanela { Principal, Aplicacao };

// The usual `abre`: the window is created with its owner, prepared (the fields the entry sets
// before showing it), shown modally and released when it closes, also when an error escapes.
template <typename Janela>
std::function<void(QWidget*)> AbreModal(DonoJanela dono = DonoJanela::Principal,
                                        std::function<void(Janela&)> prepara = {}) {
    return [dono, prepara](QWidget* principal) {
        Janela janela(dono == DonoJanela::Principal ? principal : nullptr);
        if (prepara)
            prepara(janela);
        janela.exec();
    };
}

const QStringList& PaginasMenu();
const std::vector<EntradaMenu>& EntradasMenu();

} // namespace zudu
