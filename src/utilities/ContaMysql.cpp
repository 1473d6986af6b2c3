/*
 * Creates or updates a system user's pair of database server accounts, login@'%' and
 * login@'localhost', with all privileges on the program's database. cria first refuses bad input
 * without contacting the server. It then connects, reads which of the two accounts exist and
 * whether tbusuario holds the login, and picks the statement form from the server version. Per
 * host it records which accounts this save created and whether an existing one got a new password.
 * On a database error it drops only what it created and throws ErroConta. CriaUsuarioMysql wraps
 * this, shows the warning or error and returns the accounts or the field to focus.
 */
#include "utilities/ContaMysql.h"

#include "platform/dialogs/Dialogs.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace drav::utilitarios {

namespace {

// The two hosts every user gets, in the order their statements run.
const QStringList kHosts{QStringLiteral("%"), QStringLiteral("localhost")};

// The server pads account names with blanks: "root " is "root".
QString semBrancosFinais(const QString &texto) {
    // Only trailing spaces are cut: "root  " becomes "root", while leading blanks and tabs stay.
    qsizetype fim = texto.size();
    while (fim > 0 && texto[fim - 1] == u' ')
        --fim;
    return texto.left(fim);
}

// Both parts are quoted as literals by the connection, giving for example 'ana'@'%'.
QString conta(const db::Connection &c, const QString &login, const QString &host) {
    return c.literal(login) + u'@' + c.literal(host);
}

// The hosts of `login` among kHosts that exist on the server; nullopt when
// the list of accounts cannot be read.
std::optional<QSet<QString>> contasExistentes(db::Connection &c, const QString &login) {
    try {
        // Compared as the server compares account names: exactly. Any
        // character of the login may be asked for, even one the column cannot hold.
        const db::Result r =
            c.query(QStringLiteral("SELECT Host FROM mysql.user WHERE CONVERT(User USING utf8mb4) "
                                   "COLLATE utf8mb4_bin = :u AND Host IN ('%', 'localhost')"),
                    {{QStringLiteral("u"), login}});
        // An empty set means neither account exists; this differs from nullopt, which means the
        // list is unknown.
        QSet<QString> hosts;
        for (int i = 0; i < r.rowCount(); ++i)
            hosts.insert(r.text(i, 0));
        return hosts;
    } catch (const db::DbError &) {
        // Any database error here, such as lacking rights on mysql.user, becomes nullopt so that
        // cria can treat both accounts as possibly existing.
        return std::nullopt;
    }
}

// Whether tbusuario holds a row of exactly this login (the table compares
// without regard to case or accents; the accounts do not).
bool usuarioDoSistema(db::Connection &c, const QString &login) {
    return c.query(QStringLiteral(
                       "SELECT COUNT(*) FROM tbusuario WHERE CONVERT(idusuario USING utf8mb4) COLLATE "
                       "utf8mb4_bin = :u"),
                   {{QStringLiteral("u"), login}})
               .integer(0, 0) > 0;
}

RecusaUsuario recusaLogin(const QString &mensagem) {
    return {RecusaUsuario::Campo::Login, mensagem};
}

} // namespace

// Worked cases: any string containing "MariaDB" in any case gives GrantIdentificado. Otherwise a
// leading major number of 8 or more, as in "8.0…", gives CriaEAltera. A lower major number, or
// text that does not start with digits and a dot, gives GrantIdentificado.
FormaConta formaDaConta(const QString &versaoServidor) {
    if (versaoServidor.contains(QStringLiteral("MariaDB"), Qt::CaseInsensitive))
        return FormaConta::GrantIdentificado;
    static const QRegularExpression principal(QStringLiteral("^(\\d+)\\."));
    const QRegularExpressionMatch m = principal.match(versaoServidor);
    return m.hasMatch() && m.captured(1).toInt() >= 8 ? FormaConta::CriaEAltera
                                                      : FormaConta::GrantIdentificado;
}

ErroConta::ErroConta(const QString &mensagemServidor, bool alterouExistente, QStringList naoDesfeitas)
    : std::runtime_error(mensagemServidor.toStdString()), mensagem_(mensagemServidor),
      alterouExistente_(alterouExistente), naoDesfeitas_(std::move(naoDesfeitas)) {}

ContaMysql::ContaMysql(db::ConnectParams conexao, std::optional<FormaConta> forma)
    : conexao_(std::move(conexao)), forma_(forma) {}

// Escapes the grant pattern's wildcards so the grant covers only this database. Backslash goes
// first so the backslashes added for _ and % are not doubled. Example: app_db becomes app\_db
// before being quoted as an identifier.
QString ContaMysql::bancoDoGrant(const QString &banco) {
    QString padrao = banco;
    padrao.replace(u'\\', QStringLiteral("\\\\"));
    padrao.replace(u'_', QStringLiteral("\\_"));
    padrao.replace(u'%', QStringLiteral("\\%"));
    return db::identificador(padrao);
}

std::optional<RecusaUsuario> ContaMysql::recusaSemServidor(const QString &login, const QString &senha) const {
    // A login of only whitespace counts as empty.
    if (login.trimmed().isEmpty())
        return recusaLogin(QStringLiteral("Favor informar o login do usuário."));
    // An account name holds no character beyond the first 65,536 (an
    // emoji): the server would take it for "?", another account.
    if (std::any_of(login.begin(), login.end(), [](QChar c) { return c.isSurrogate(); }))
        return recusaLogin(
            QStringLiteral("O login %1 tem um caractere (como um emoji) que o servidor de banco de "
                           "dados não aceita em nome de conta. Escolha outro login.")
                .arg(login));
    // An empty password is refused on the password field, so the dialog can focus it.
    if (senha.isEmpty())
        return RecusaUsuario{RecusaUsuario::Campo::Senha,
                             QStringLiteral("Favor informar a senha do usuário: sem senha, a conta dele no "
                                            "servidor ficaria aberta a qualquer computador.")};
    // Compared as the server compares names, so "root " is refused when the program connects as
    // "root".
    if (semBrancosFinais(login) == semBrancosFinais(conexao_.user))
        return recusaLogin(
            QStringLiteral("O login %1 é a conta com que o sistema se conecta ao banco de dados "
                           "e não pode ser cadastrado como usuário: a senha dela seria trocada "
                           "e o sistema ficaria sem acesso ao banco.")
                .arg(login));
    return std::nullopt;
}

std::variant<RecusaUsuario, ContasDoUsuario> ContaMysql::cria(const QString &login,
                                                              const QString &senha) const {
    if (std::optional<RecusaUsuario> recusa = recusaSemServidor(login, senha))
        return *recusa;

    db::Connection c;
    // A failed connection throws db::DbError, which CriaUsuarioMysql reports.
    c.connect(conexao_);
    // Which accounts exist decides what a failure drops: never one this
    // save did not create. Unreadable: both may exist.
    const std::optional<QSet<QString>> existentes = contasExistentes(c, login);
    const bool doSistema = usuarioDoSistema(c, login);
    // Unreadable accounts are acceptable only for a login already in tbusuario; then both accounts
    // are treated as existing and none can be dropped.
    if (!existentes && !doSistema)
        return recusaLogin(
            QStringLiteral("Não foi possível consultar as contas do servidor de banco de dados "
                           "para saber se a conta %1 já existe. Cadastre este usuário conectado "
                           "com uma conta que possa consultá-las (mysql.user).")
                .arg(login));
    // An existing account that is not a system user is never touched. An empty set with a system
    // user goes on to create both accounts.
    if (existentes && !existentes->isEmpty() && !doSistema)
        return recusaLogin(QStringLiteral("Já existe no servidor de banco de dados uma conta %1 que não é "
                                          "usuário do sistema; ela não pode ser alterada por aqui. Escolha "
                                          "outro login.")
                               .arg(login));

    const FormaConta forma =
        forma_.value_or(formaDaConta(c.query(QStringLiteral("SELECT VERSION()")).text(0, 0)));
    const QString banco = bancoDoGrant(conexao_.database);
    const QString senhaLiteral = c.literal(senha);
    ContasDoUsuario contas{.login = login};
    try {
        for (const QString &host : kHosts) {
            // With an unknown account list, existia is always true, so no host is counted as
            // created.
            const bool existia = !existentes || existentes->contains(host);
            const QString alvo = conta(c, login, host);
            // The statement that makes the account names it among those this
            // save created; one that sets the password of an existing account
            // notes that it changed.
            if (forma == FormaConta::GrantIdentificado) {
                // In this form one GRANT both creates a missing account and sets the password of
                // an existing one.
                c.execute(
                    QStringLiteral("GRANT ALL PRIVILEGES ON %1.* TO %2 IDENTIFIED BY %3 WITH GRANT OPTION")
                        .arg(banco, alvo, senhaLiteral));
                if (existia)
                    contas.alterouExistente = true;
                else
                    contas.criadas << host;
            } else {
                // Example: if only localhost exists, '%' is created and listed in criadas;
                // localhost keeps its account but gets the new password, which sets
                // alterouExistente.
                c.execute(QStringLiteral("CREATE USER IF NOT EXISTS %1").arg(alvo));
                if (!existia)
                    contas.criadas << host;
                c.execute(QStringLiteral("ALTER USER %1 IDENTIFIED BY %2").arg(alvo, senhaLiteral));
                // Once set by either host, the flag stays true.
                contas.alterouExistente = contas.alterouExistente || existia;
                c.execute(
                    QStringLiteral("GRANT ALL PRIVILEGES ON %1.* TO %2 WITH GRANT OPTION").arg(banco, alvo));
            }
        }
    } catch (const db::DbError &e) {
        QStringList naoDesfeitas;
        try {
            // Only the hosts in criadas are dropped. If a drop fails, every host in criadas is
            // reported as not undone, and the original server message is kept.
            desfazEm(c, contas);
        } catch (const db::DbError &) {
            naoDesfeitas = contas.criadas;
        }
        throw ErroConta(e.message(), contas.alterouExistente, naoDesfeitas);
    }
    return contas;
}

void ContaMysql::desfazEm(db::Connection &c, const ContasDoUsuario &contas) const {
    // IF EXISTS keeps an already missing account from stopping the loop over the others.
    for (const QString &host : contas.criadas)
        c.execute(QStringLiteral("DROP USER IF EXISTS %1").arg(conta(c, contas.login, host)));
}

void ContaMysql::desfaz(const ContasDoUsuario &contas) const {
    // With nothing created, no connection is opened.
    if (contas.criadas.isEmpty())
        return;
    db::Connection c;
    c.connect(conexao_);
    desfazEm(c, contas);
}

// Success returns the accounts. A refusal shows a warning and returns the field to focus. Any
// error shows one critical message and returns the default result.
ResultadoConta CriaUsuarioMysql(const db::ConnectParams &conexao, const QString &login, const QString &senha,
                                std::optional<FormaConta> forma) {
    QString erro;
    bool alterouExistente = false;
    QStringList naoDesfeitas;
    try {
        std::variant<RecusaUsuario, ContasDoUsuario> feito = ContaMysql(conexao, forma).cria(login, senha);
        if (auto *contas = std::get_if<ContasDoUsuario>(&feito))
            return {.contas = std::move(*contas)};
        const RecusaUsuario &recusa = std::get<RecusaUsuario>(feito);
        dlg::message(QStringLiteral("Aviso"), recusa.mensagem, dlg::Icon::Warning, dlg::Ok);
        return {.foco = recusa.campo};
    } catch (const ErroConta &e) {
        erro = e.mensagemServidor();
        alterouExistente = e.alterouExistente();
        naoDesfeitas = e.naoDesfeitas();
    } catch (const db::DbError &e) {
        erro = e.message();
    }
    // The text adds, after the server's message, a note when an existing account kept the new
    // password and one line per account that could not be removed.
    QString texto = QStringLiteral("Erro Ao Criar O Usuario !!\r\rMensagem de Erro : ") + erro + u'\r';
    if (alterouExistente)
        texto += QStringLiteral("\rA conta %1, que já existia no servidor, ficou com a nova senha: a senha "
                                "anterior não foi restaurada.")
                     .arg(login);
    for (const QString &host : naoDesfeitas)
        texto += QStringLiteral("\rNão foi possível remover a conta %1@%2 criada agora.").arg(login, host);
    dlg::message(QStringLiteral("Erro"), texto, dlg::Icon::Critical, dlg::Ok);
    return {};
}

} // namespace drav::utilitarios
