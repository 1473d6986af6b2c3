#pragma once
// Server accounts a test makes are server-wide: each login is recorded before
// anything may create it, and every recorded login is dropped (from both
// hosts the program uses) when the test ends, passed or failed.

#include "platform/db/Connection.h"

#include "TestDatabase.h"

#include <QCoreApplication>
#include <QStringList>

#include <gtest/gtest.h>

namespace drav::test {

class ContasDeTeste {
public:
    ContasDeTeste() { admin_.connect(serverParams()); }
    ~ContasDeTeste() {
        for (const QString &login : logins_)
            for (const char *host : {"%", "localhost"}) {
                try {
                    admin_.execute(QStringLiteral("DROP USER IF EXISTS %1@%2")
                                       .arg(admin_.literal(login), admin_.literal(QLatin1String(host))));
                } catch (const db::DbError &e) {
                    ADD_FAILURE() << "could not drop the account " << login.toStdString() << ": " << e.what();
                }
            }
    }
    ContasDeTeste(const ContasDeTeste &) = delete;
    ContasDeTeste &operator=(const ContasDeTeste &) = delete;

    // `login` will be dropped at the end; returns it.
    const QString &registra(const QString &login) {
        logins_ << login;
        return logins_.last();
    }
    // A login no other process uses: `prefixo` and this process's id.
    QString unico(const QString &prefixo) {
        return registra(prefixo + QString::number(QCoreApplication::applicationPid()));
    }
    // Makes 'login'@'%' with `senha` and the `privilegios` ("SELECT, INSERT ON db.*").
    void cria(const QString &login, const QString &senha, const QStringList &privilegios) {
        registra(login);
        const QString conta = admin_.literal(login) + QStringLiteral("@'%'");
        admin_.execute(QStringLiteral("CREATE USER %1 IDENTIFIED BY %2").arg(conta, admin_.literal(senha)));
        for (const QString &p : privilegios)
            admin_.execute(QStringLiteral("GRANT %1 TO %2").arg(p, conta));
    }
    // The hosts of `login` among '%' and 'localhost' that exist.
    QStringList hosts(const QString &login) {
        const db::Result r = admin_.query(
            QStringLiteral("SELECT Host FROM mysql.user WHERE CONVERT(User USING utf8mb4) COLLATE "
                           "utf8mb4_bin = :u AND Host IN ('%', 'localhost') ORDER BY Host"),
            {{QStringLiteral("u"), login}});
        QStringList h;
        for (int i = 0; i < r.rowCount(); ++i)
            h << r.text(i, 0);
        return h;
    }
    db::Connection &admin() { return admin_; }

private:
    db::Connection admin_;
    QStringList logins_;
};

} // namespace drav::test
