/*
 * Builds the main window, opens the database and runs the menu entries. The database may start
 * opening on a worker thread before the window exists; FormCreate then waits for that result, or
 * opens it directly. The first show queues FormShow, which logs the user on before it reads
 * folders, company values and the index reminder. Menu clicks go through ExecutaEntrada, which
 * checks access, opens a window or starts a program, and reloads whatever the entry says may have
 * changed. The connection, the current user and the administrator flag are shared through Dados.
 */
#include "frame/untPrincipal.h"

#include "frame/untBiblioteca.h"
#include "frame/untDados.h"
#include "frame/untMenuPrincipal.h"
#include "platform/db/DatabaseError.h"
#include "platform/text/Formats.h"
#include "platform/ui/Ribbon.h"
#include "schema/Schema.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zudu {

TfrmPrincipal* frmPrincipal = nullptr;

namespace {

QString arquivoConfiguracao() { return CaminhoPrograma(kArquivoConfiguracao); }

// The settings of "Data.ini"; a first start of a workstation writes them for an embedded
// database in the user's data folder. Loads the installation's cipher key from the same file.
db::ConnectionParams leConexao() {
    const QString arquivo = CaminhoPrograma(kArquivoConexao);
    // The defaults are written only when the file is absent, so the settings of an existing file
    // are left as they are.
    if (!QFile::exists(arquivo)) {
        GravaIni(arquivo, "Conexao_ZEOS", "Database", schema::DefaultDatabasePath());
        GravaIni(arquivo, "Conexao_ZEOS", "User", "SYSDBA");
        GravaIni(arquivo, "Conexao_ZEOS", "Password", "");
    }
    CarregaChaveCriptografia(arquivo);
    db::ConnectionParams params;
    params.database = LeIni(arquivo, "Conexao_ZEOS", "Database");
    params.user = LeIni(arquivo, "Conexao_ZEOS", "User");
    params.password = LeIni(arquivo, "Conexao_ZEOS", "Password");
    return params;
}

// Empty on success, else the error's text.
QString abreBanco(const db::ConnectionParams& params) {
    // Closes first, so a repeated call starts from a closed connection. Errors become text, which
    // gives the worker thread and the direct call the same way to report a failure.
    try {
        Dados->Conexao.Close();
        schema::OpenDatabase(Dados->Conexao, params);
        return {};
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

// Holds the result of the early opening. The future is invalid until IniciaAberturaBanco assigns
// it and again after get(), and InicializaBD uses valid() to tell whether there is something to
// wait for.
std::future<QString>& aberturaAntecipada() {
    static std::future<QString> abertura;
    return abertura;
}

QLabel* painel(QWidget* dono, const char* nome, int largura, Qt::Alignment alinhamento) {
    auto* label = new QLabel(dono);
    label->setObjectName(nome);
    label->setFixedWidth(largura);
    label->setAlignment(alinhamento | Qt::AlignVCenter);
    return label;
}

} // namespace

TfrmPrincipal::TfrmPrincipal(QWidget* parent)
    : QMainWindow(parent), AdvToolBarPager1(new ui::Ribbon(this)), mgPapelParede(new QLabel(this)),
      jvxpbrAtualizaIndice(new QPushButton(QStringLiteral("Atualizar Tabela de Indíces"), this)),
      tmrRelogio(new QTimer(this)) {
    setObjectName("frmPrincipal");
    setWindowTitle(QStringLiteral("Vyk - Zududurovir Uvezazideve"));
    auto* centro = new QWidget(this);
    auto* layout = new QVBoxLayout(centro);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(AdvToolBarPager1);
    jvxpbrAtualizaIndice->setObjectName("jvxpbrAtualizaIndice");
    jvxpbrAtualizaIndice->hide();
    layout->addWidget(jvxpbrAtualizaIndice);
    mgPapelParede->setObjectName("mgPapelParede");
    mgPapelParede->setAlignment(Qt::AlignCenter);
    mgPapelParede->setScaledContents(true);
    // An ignored size hint keeps a large picture from forcing a minimum size on the window; the
    // label just takes the space left.
    mgPapelParede->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    layout->addWidget(mgPapelParede, 1);
    setCentralWidget(centro);
    montaMenu();
    montaBarraStatus();
    tmrRelogio->setObjectName("tmrRelogio");
    connect(tmrRelogio, &QTimer::timeout, this, &TfrmPrincipal::AtualizaRelogio);
    tmrRelogio->start(1000);
    connect(jvxpbrAtualizaIndice, &QPushButton::clicked, this, [this] {
        // Goes through the menu entries themselves, so the button gets the same access check, and
        // VerificaStatus runs again once the entry returns.
        for (const EntradaMenu& e : EntradasMenu())
            if (e.apos == AposFechar::VerificaStatus)
                ExecutaEntrada(e);
    });
}

// An entry without a group becomes a button of its own; the others share one drop-down menu per
// group name, placed on the page of the group's first entry.
void TfrmPrincipal::montaMenu() {
    QHash<QString, int> paginas;
    for (const QString& titulo : PaginasMenu())
        paginas.insert(titulo, AdvToolBarPager1->addPage(titulo));
    QHash<QString, QMenu*> grupos;
    for (const EntradaMenu& entrada : EntradasMenu()) {
        // A title that is not among PaginasMenu yields 0, the default of QHash::value.
        const int pagina = paginas.value(entrada.pagina);
        // An entry with neither a window nor a program is still shown, but disabled.
        const bool disponivel = entrada.abre || !entrada.programa.isEmpty();
        // The lambda keeps a reference to the entry, not a copy, so the list returned by
        // EntradasMenu must outlive these buttons and stay unchanged.
        auto executa = [this, &entrada] { ExecutaEntrada(entrada); };
        if (entrada.grupo.isEmpty()) {
            QToolButton* botao =
                AdvToolBarPager1->addButton(pagina, entrada.legenda, entrada.nomeObjeto);
            botao->setEnabled(disponivel);
            connect(botao, &QToolButton::clicked, this, executa);
            continue;
        }
        // A reference into the hash: a new group starts as a null pointer, and the assignment
        // below stores its menu for the entries that follow.
        QMenu*& menu = grupos[entrada.grupo];
        if (!menu)
            menu = AdvToolBarPager1->addMenuButton(pagina, entrada.grupo,
                                                   "btn" + RemoveAcentos(entrada.grupo).remove(' '));
        else
            menu->addSeparator();
        QAction* acao = menu->addAction(entrada.legenda, this, executa);
        acao->setObjectName(entrada.nomeObjeto);
        acao->setEnabled(disponivel);
        // Nobody is logged on yet, so administrator entries start hidden; AtualizaEntradaLog later
        // sets the log entry by the user's flag.
        acao->setVisible(!entrada.somenteAdministrador);
    }
    QToolButton* logoff =
        AdvToolBarPager1->addQuickAccessButton(QStringLiteral("Logoff"), "tlbttnAlteraUsuario");
    connect(logoff, &QToolButton::clicked, this, &TfrmPrincipal::tlbttnAlteraUsuarioClick);
    QToolButton* sair = AdvToolBarPager1->addQuickAccessButton(QStringLiteral("Sair"), "tlbttnSair");
    connect(sair, &QToolButton::clicked, this, &QWidget::close);
}

void TfrmPrincipal::montaBarraStatus() {
    QStatusBar* barra = statusBar();
    barra->setObjectName("ststbrBarraStatus");
    painelVersao = painel(barra, "pnlVersao", 566, Qt::AlignLeft);
    painelBanco = painel(barra, "pnlBanco", 331, Qt::AlignLeft);
    // The clock panel takes what is left of the bar (up to 800 pixels) and keeps to the right.
    painelRelogio = painel(barra, "pnlRelogio", 800, Qt::AlignRight);
    // painel fixed both limits at 800; the minimum must be released or the clock could not shrink
    // on a narrow window.
    painelRelogio->setMinimumWidth(0);
    painelRelogio->setMaximumWidth(800);
    barra->addWidget(painelVersao);
    barra->addWidget(painelBanco);
    barra->addWidget(painelRelogio, 1);
}

bool TfrmPrincipal::FormCreate() {
    // Without a window manager a maximised state alone leaves the window small.
    if (QScreen* tela = screen())
        setGeometry(tela->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    if (!InicializaBD()) {
        // InicializaBD has already shown the technical error; this second message tells the user
        // whom to contact, with a telephone number if one is configured.
        const QString telefone =
            LeIni(arquivoConfiguracao(), "CONFIGURACAO", "telefone_suporte").trimmed();
        ExibeMensagem(QStringLiteral("Ocorreu um erro na abertura do banco de dados, entre em "
                                     "contato com a VykSoftware.") +
                          (telefone.isEmpty() ? QString() : " " + telefone),
                      TipoMensagem::Erro);
        return false;
    }
    painelBanco->setText(Dados->Conexao.Database());
    return true;
}

void TfrmPrincipal::IniciaAberturaBanco() {
    try {
        // leConexao is an argument, so it runs on the calling thread and the file and cipher key
        // are read before the worker starts. Only abreBanco runs on the worker, and nothing else
        // may use Dados->Conexao until InicializaBD has collected the result.
        aberturaAntecipada() = std::async(std::launch::async, abreBanco, leConexao());
    } catch (const std::exception& e) {
        // A failure to read the settings or start the thread is stored as a ready result, so
        // InicializaBD reports it like a failed opening.
        std::promise<QString> falha;
        falha.set_value(QString::fromUtf8(e.what()));
        aberturaAntecipada() = falha.get_future();
    }
}

bool TfrmPrincipal::InicializaBD() {
    QString erro;
    if (aberturaAntecipada().valid()) {
        // Blocks until the worker ends and leaves the future invalid, so a later call opens the
        // database directly.
        erro = aberturaAntecipada().get();
    } else {
        try {
            erro = abreBanco(leConexao());
        } catch (const std::exception& e) {
            erro = QString::fromUtf8(e.what());
        }
    }
    if (erro.isEmpty())
        return true;
    ExibeMensagem(QStringLiteral("Erro ao conectar!\nErro: ") + erro, TipoMensagem::Erro);
    return false;
}

void TfrmPrincipal::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (mostrado_)
        return;
    // Set before FormShow is queued, so showing the window again cannot start a second log-on.
    mostrado_ = true;
    // A zero timer lets the show event finish first; FormShow then runs from the event loop.
    QTimer::singleShot(0, this, &TfrmPrincipal::FormShow);
}

void TfrmPrincipal::FormShow() {
    // Comes first because the steps below read the user's name and administrator flag from Dados.
    if (Logon)
        Logon(this);
    AtualizaEntradaLog();
    const QFileInfo executavel(QCoreApplication::applicationFilePath());
    // The date shown is the executable's modification time, so copying the file in a way that
    // changes that time changes the text.
    painelVersao->setText(" - Versão: 1.0 - Compilação : " +
                          text::formatDateTime(executavel.lastModified()) +
                          " - Operador : " + Dados->NomeUsuario);
    AdvToolBarPager1->setCurrentPage(0);
    CarregaParametros();
    CarregaEmpresa();
    VerificaStatus();
    AtualizaRelogio();
}

// Uses the shared auxiliary query and closes it at the end. It runs at start-up and again after
// menu entries marked RecarregaEmpresa, so other windows read fresh values.
void TfrmPrincipal::CarregaEmpresa() {
    db::Query& q = Dados->SQLAuxiliar;
    q.SetSQL("Select RAZAO, CNPJ, ESTADO, CIDADE, BUSCA_CEP, TEL_WHATSAPP from DADOSEMPRESA");
    q.Open();
    RazaoEmpresa = q.FieldByName("RAZAO").AsString();
    CNPJEmpresa = SomenteNumeros(q.FieldByName("CNPJ").AsString());
    UFEmpresa = q.FieldByName("ESTADO").AsString();
    CidadeEmpresa = q.FieldByName("CIDADE").AsString();
    vTelWhatsApp = q.FieldByName("TEL_WHATSAPP").AsString();
    // Only an exact "S" turns the flag on; a lower-case "s" leaves it off.
    Dados->pPequisaCEP = q.FieldByName("BUSCA_CEP").AsString() == "S";
    q.Close();
}

void TfrmPrincipal::CarregaParametros() {
    const QString arquivo = arquivoConfiguracao();
    CaminhoRelatorio = LeIni(arquivo, "IMPRESSORA", "caminho_relatorio");
    CaminhoContrato = LeIni(arquivo, "IMPRESSORA", "caminho_contrato");
    carregaPapelParede();
}

void TfrmPrincipal::carregaPapelParede() {
    const QString nome = LeIni(arquivoConfiguracao(), "IMAGENS", "papelparede");
    QPixmap imagem;
    // With no name, or a file that cannot be loaded, the picture already on show stays.
    if (!nome.isEmpty() && imagem.load(nome))
        mgPapelParede->setPixmap(imagem);
}

// Compares dates, not texts: of "12/2023" and "02/2024" the result is 1 February 2024, although
// "12/2023" sorts later as text. One unreadable text, such as "13/2024", discards the whole answer
// rather than being skipped.
std::optional<QDate> TfrmPrincipal::UltimoMesIndice(const QStringList& meses) {
    std::optional<QDate> ultimo;
    for (const QString& texto : meses) {
        const QStringList partes = texto.trimmed().split('/');
        bool mesOk = false;
        bool anoOk = false;
        // value() returns an empty string for a missing part, so "2024" without a slash fails the
        // number test instead of reading past the list.
        const int mes = partes.value(0).toInt(&mesOk);
        const int ano = partes.value(1).toInt(&anoOk);
        if (partes.size() != 2 || !mesOk || !anoOk || mes < 1 || mes > 12 || ano < 1)
            return std::nullopt;
        const QDate primeiro(ano, mes, 1);
        if (!ultimo || primeiro > *ultimo)
            ultimo = primeiro;
    }
    return ultimo;
}

// With "02/2024" as the latest month, a day in February is compared as 1 February and gives false,
// while 1 March gives true. An empty or unreadable list gives false too.
bool TfrmPrincipal::IndiceDesatualizado(const QStringList& meses, const QDate& hoje) {
    const std::optional<QDate> ultimo = UltimoMesIndice(meses);
    return ultimo && PrimeiroDiaMes(hoje) > *ultimo;
}

void TfrmPrincipal::VerificaStatus() {
    // Hidden before the query, so a reminder left from an earlier check disappears even if this
    // one fails.
    jvxpbrAtualizaIndice->hide();
    try {
        db::Query q(Dados->Conexao);
        q.SetSQL("select distinct DATA_AJUSTE from TABELA_AJUSTE_ITEM");
        q.Open();
        QStringList meses;
        for (q.First(); !q.Eof(); q.Next())
            meses << q.FieldByName("DATA_AJUSTE").AsString();
        jvxpbrAtualizaIndice->setVisible(IndiceDesatualizado(meses, Relogio().date()));
    } catch (const std::exception&) {
        // The reminder is a convenience: without the table or a readable month it stays hidden.
    }
}

void TfrmPrincipal::AtualizaRelogio() {
    // The clock is read once, so the date and time shown belong to the same instant even at
    // midnight.
    const QDateTime agora = Relogio();
    painelRelogio->setText(DataPorExtenso(QString(), agora.date()) + " - " +
                           text::formatLongTime(agora.time()));
}

// Finds the action by the object name montaMenu gave it and does nothing if there is none. It must
// run after each change of user.
void TfrmPrincipal::AtualizaEntradaLog() {
    if (auto* acao = findChild<QAction*>("mniLogSistema"))
        acao->setVisible(Dados->Administrador);
}

// Clicks arrive here from Qt signals, and Qt does not support exceptions passing through its
// signal delivery, so the inner method's errors must stop at this point.
void TfrmPrincipal::ExecutaEntrada(const EntradaMenu& entrada) {
    try {
        executaEntrada(entrada);
    } catch (const std::exception& e) {
        // What escapes an entry (a permission column missing, a window's database error) is
        // shown as the program shows any error; the window was released all the same.
        ExibeMensagem(QString::fromUtf8(e.what()), TipoMensagem::Erro, QMessageBox::Ok, this);
    }
}

// Tests the administrator flag first, then the user's permission, and only then acts. An entry
// with an empty menu value has no permission lookup.
void TfrmPrincipal::executaEntrada(const EntradaMenu& entrada) {
    if (entrada.somenteAdministrador && !Dados->Administrador)
        return;
    if (!entrada.menu.isEmpty() &&
        !Dados->ValidaAcesso(Dados->CodigoUsuario, entrada.menu, entrada.entrada))
        return;
    // A program takes precedence over a window and has no after-action, since it is started
    // without waiting for it to end.
    if (!entrada.programa.isEmpty()) {
        iniciaProgramaCompanheiro(entrada);
        return;
    }
    if (!entrada.abre)
        return;
    // The entry must not return before its window is closed, because the reload below reads what
    // that window saved. If it throws, the reload is skipped.
    entrada.abre(this);
    switch (entrada.apos) {
    case AposFechar::VerificaStatus: VerificaStatus(); break;
    case AposFechar::RecarregaEmpresa: CarregaEmpresa(); break;
    case AposFechar::RecarregaParametros: CarregaParametros(); break;
    case AposFechar::Nada: break;
    }
}

void TfrmPrincipal::iniciaProgramaCompanheiro(const EntradaMenu& entrada) {
    QString caminho = LeIni(arquivoConfiguracao(), "CONFIGURACAO", entrada.programa).trimmed();
    if (caminho.isEmpty()) {
        ExibeMensagem("O programa \"" + entrada.legenda + "\" não está configurado em " +
                          kArquivoConfiguracao + " ([CONFIGURACAO] " + entrada.programa +
                          "). Tecle <ENTER>.",
                      TipoMensagem::Aviso);
        return;
    }
    // A relative path is taken from the executable's folder, not from the working directory, which
    // depends on how the program was started.
    if (QFileInfo(caminho).isRelative())
        caminho = QCoreApplication::applicationDirPath() + '/' + caminho;
    // The path and the empty argument list are passed separately, so a path containing spaces is
    // not split.
    const bool iniciado =
        IniciaPrograma ? IniciaPrograma(caminho) : QProcess::startDetached(caminho, {});
    if (!iniciado)
        ExibeMensagem("Não foi possível iniciar o programa " + caminho + ". Tecle <ENTER>.",
                      TipoMensagem::Erro);
}

void TfrmPrincipal::tlbttnAlteraUsuarioClick() {
    if (Logoff)
        Logoff(this);
    // The new user may differ in administrator rights, so the log entry is shown or hidden again.
    AtualizaEntradaLog();
}

// The "Sair" button also ends up here through close(); ignoring the event keeps the window open.
void TfrmPrincipal::closeEvent(QCloseEvent* event) {
    if (PerguntaSimNao(QStringLiteral("Deseja realmente sair do sistema?")))
        event->accept();
    else
        event->ignore();
}

} // namespace zudu
