/*
 * Copies workers from a time-clock database into tbcolaborador for one company. leFuncionarios
 * reads the raw rows. planoIntegracao turns each row into a registration number, an upper-case
 * name and memoria, keeping the last row for a repeated number. gravaColaboradores writes the plan
 * in one transaction: numbers already stored for the company get their name and memoria rewritten
 * through a temporary table and a single UPDATE, and the rest are bulk-inserted. bancoDoPonto
 * derives the clock database's name from the company code.
 */
#include "labour/IntegraColaboradores.h"

#include "data/VezDeGravar.h"
#include "platform/dataset/Transaction.h"
#include "platform/db/Bulk.h"

#include <QHash>
#include <QRegularExpression>

namespace drav::labour {

namespace {

// Workers already stored are rewritten from this table with one UPDATE.
const QString kTabelaAtualizados = QStringLiteral("tmp_integra_colaborador");

void criaTabelaAtualizados(db::Connection &conn) {
    conn.execute(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + kTabelaAtualizados);
    conn.execute(
        QStringLiteral("CREATE TEMPORARY TABLE ") + kTabelaAtualizados +
        QStringLiteral(" (idcolaborador int NOT NULL PRIMARY KEY, nome varchar(40), memoria varchar(12))"));
}

void aplicaAtualizados(db::Connection &conn, int empresa) {
    conn.execute(QStringLiteral("UPDATE tbcolaborador c INNER JOIN ") + kTabelaAtualizados +
                     QStringLiteral(" a ON a.idcolaborador = c.idcolaborador SET c.nome = a.nome, "
                                    "c.memoria = a.memoria WHERE c.idempresa = :empresa"),
                 {{QStringLiteral("empresa"), empresa}});
    conn.execute(QStringLiteral("DROP TEMPORARY TABLE ") + kTabelaAtualizados);
}

} // namespace

std::optional<QString> bancoDoPonto(const QString &codigoEmpresa) {
    // A database name holds at most 64 characters; "emp" takes 3.
    static const QRegularExpression soDigitos(QStringLiteral("^[0-9]{1,61}$"));
    // "0042" gives "emp0042"; an empty code, any letter, or 62 digits gives nullopt.
    if (!soDigitos.match(codigoEmpresa).hasMatch())
        return std::nullopt;
    return QStringLiteral("emp") + codigoEmpresa;
}

int matriculaDe(const QString &docto) {
    bool ok = false;
    // Surrounding blanks are ignored, so " 123 " gives 123; "12a", an empty string, or a number
    // beyond int throws.
    const int numero = docto.trimmed().toInt(&ok, 10);
    if (!ok)
        throw ErroIntegracao("registration number is not a number: " + docto.toStdString());
    return numero;
}

std::vector<ColaboradorIntegrado> planoIntegracao(const std::vector<FuncionarioPonto> &funcionarios) {
    std::vector<ColaboradorIntegrado> plano;
    plano.reserve(funcionarios.size());
    QHash<int, std::size_t> posicao;
    for (const FuncionarioPonto &f : funcionarios) {
        ColaboradorIntegrado c{matriculaDe(f.docto), f.nome.toUpper(), f.memoria};
        // A repeated number replaces the earlier entry in place: rows numbered 7, 9, 7 give two
        // entries, 7 (from the last row) and then 9.
        if (const auto it = posicao.constFind(c.matricula); it != posicao.cend()) {
            plano[*it] = std::move(c);
            continue;
        }
        posicao.insert(c.matricula, plano.size());
        plano.push_back(std::move(c));
    }
    return plano;
}

std::vector<FuncionarioPonto> leFuncionarios(db::Connection &ponto) {
    const db::Result r =
        ponto.query(QStringLiteral("Select des_docto, nom_user, memoria, provisorio from arquivo"));
    std::vector<FuncionarioPonto> lidos;
    lidos.reserve(std::size_t(r.rowCount()));
    for (int i = 0; i < r.rowCount(); ++i)
        lidos.push_back({r.text(i, 0), r.text(i, 1), r.text(i, 2)});
    return lidos;
}

ResultadoIntegracao gravaColaboradores(db::Connection &principal, int empresa,
                                       const std::vector<ColaboradorIntegrado> &plano,
                                       const ProgressoIntegracao &progresso) {
    ds::TransactionGuard guarda(principal);
    ds::serialize(principal, data::vezDaEmpresa(empresa));
    db::StoredKeys gravados = db::StoredKeys::fetch(
        principal, QStringLiteral("SELECT idcolaborador FROM tbcolaborador WHERE idempresa = :empresa"),
        {{QStringLiteral("empresa"), empresa}});
    criaTabelaAtualizados(principal);
    db::BulkInsert novos(principal, QStringLiteral("tbcolaborador"),
                         {"idcolaborador", "nome", "idempresa", "idturma", "memoria", "demitido"});
    db::BulkInsert atualizados(principal, kTabelaAtualizados, {"idcolaborador", "nome", "memoria"});
    ResultadoIntegracao resultado;
    const int total = int(plano.size());
    for (int i = 0; i < total; ++i) {
        const ColaboradorIntegrado &c = plano[std::size_t(i)];
        // Stored keys are read once, before the loop and inside the same transaction; plan numbers
        // are unique, so each one is either inserted or updated exactly once.
        if (gravados.contains({c.matricula})) {
            atualizados.add({c.matricula, c.nome, c.memoria});
            ++resultado.atualizados;
        } else {
            // New workers get idturma 0 and demitido "N".
            novos.add({c.matricula, c.nome, empresa, 0, c.memoria, QStringLiteral("N")});
            ++resultado.incluidos;
        }
        // Reports after each entry: for three entries, (1,3), (2,3), (3,3).
        if (progresso)
            progresso(i + 1, total);
    }
    // Both bulk inserts are finished before aplicaAtualizados, which reads the temporary table and
    // then drops it; the commit comes last.
    novos.finish();
    atualizados.finish();
    aplicaAtualizados(principal, empresa);
    guarda.commit();
    return resultado;
}

} // namespace drav::labour
