#pragma once
// The database server account of a user of the system: every user is a row
// of tbusuario and an account of the same login and password with every
// privilege on the program's database (with the right to grant them on),
// from any host ('%') and from the local machine ('localhost').
//
// The account statements run on a connection of their own, opened for them
// and closed after: a GRANT commits the transaction it runs in, and a form's
// transaction must not be committed behind its back; that connection is
// never traced (the statements carry the password).
//
//   ContaMysql conta(dmDados->ConexaoBD.params());
//   auto feito = conta.cria(login, senha);       // a refusal, or the accounts touched
//   ...post the row; when that fails:
//   conta.desfaz(contas);                        // drops the accounts this save created

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <variant>

namespace drav::utilitarios {

// How the server takes an account with its password.
enum class FormaConta {
    GrantIdentificado, // GRANT ... IDENTIFIED BY (MariaDB, MySQL 5)
    CriaEAltera,       // CREATE USER IF NOT EXISTS, ALTER USER, GRANT (MySQL 8 refuses the other)
};
// The form a server of this version (its version text) takes.
FormaConta formaDaConta(const QString &versaoServidor);

// A user refused before any account statement, with the box to correct.
struct RecusaUsuario {
    enum class Campo { Login, Senha };
    Campo campo = Campo::Login;
    QString mensagem;
};

// The accounts one save touched.
struct ContasDoUsuario {
    QString login;
    QStringList criadas;           // hosts whose account this save created
    bool alterouExistente = false; // an account that existed has the new password
};

// The server refused an account statement. Whatever this save had created
// was dropped again (unless `naoDesfeitas` says otherwise).
class ErroConta : public std::runtime_error {
public:
    ErroConta(const QString &mensagemServidor, bool alterouExistente, QStringList naoDesfeitas = {});
    const QString &mensagemServidor() const { return mensagem_; }
    bool alterouExistente() const { return alterouExistente_; }
    const QStringList &naoDesfeitas() const { return naoDesfeitas_; }

private:
    QString mensagem_;
    bool alterouExistente_;
    QStringList naoDesfeitas_;
};

class ContaMysql {
public:
    // `conexao`: the main connection's settings; its database is the one the
    // accounts get, its user the program's own account.
    explicit ContaMysql(db::ConnectParams conexao, std::optional<FormaConta> forma = std::nullopt);

    // Refusals that need no server: an empty login (the anonymous account),
    // a login the server cannot hold as an account name, an empty password
    // (an account open from every host), the program's own account
    // (changing its password locks the program out).
    std::optional<RecusaUsuario> recusaSemServidor(const QString &login, const QString &senha) const;

    // Creates the accounts of `login` or, when they exist for a user of the
    // system, gives them the new password; refuses a login naming a server
    // account that is no user of the system. Throws ErroConta when the
    // server refuses (nothing this save created is left), db::DbError when
    // the server cannot be reached.
    std::variant<RecusaUsuario, ContasDoUsuario> cria(const QString &login, const QString &senha) const;

    // Drops the accounts `contas` created (their row could not be stored).
    // Throws db::DbError.
    void desfaz(const ContasDoUsuario &contas) const;

    // The accounts' database as GRANT names it: quoted, its "_" and "%"
    // escaped, so that no other database matches.
    static QString bancoDoGrant(const QString &banco);

private:
    void desfazEm(db::Connection &conexao, const ContasDoUsuario &contas) const;

    db::ConnectParams conexao_;
    std::optional<FormaConta> forma_;
};

// The users form's account step: shows a refusal ("Aviso", the box to
// correct in `foco`) or the server's error ("Erro Ao Criar O Usuario !!");
// the accounts touched on success.
struct ResultadoConta {
    std::optional<ContasDoUsuario> contas; // empty: refused or failed, already shown
    std::optional<RecusaUsuario::Campo> foco;
};
ResultadoConta CriaUsuarioMysql(const db::ConnectParams &conexao, const QString &login, const QString &senha,
                                std::optional<FormaConta> forma = std::nullopt);

} // namespace drav::utilitarios
