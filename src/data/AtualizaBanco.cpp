/*
 * Declares the one index the program needs on tbproducao and hands it to db::upgradeSchema. The
 * caller's progress callback, when given, gets one Portuguese line per table changed.
 * avisoAtualizacao turns any warnings in the report into a single message for the user.
 */
#include "data/AtualizaBanco.h"

namespace drav::data {

const db::SchemaRequirements &estruturaNecessaria() {
    static const db::SchemaRequirements estrutura{
        .columns = {},
        .indexes =
            {
                // What a storing finds stored already: a company's productions in a range of days.
                {QStringLiteral("tbproducao"), QStringLiteral("idempresa_data"), {"idempresa", "data"}},
            },
    };
    return estrutura;
}

db::SchemaUpgradeReport atualizaBanco(db::Connection &conexao,
                                      const std::function<void(const QString &)> &progresso) {
    db::SchemaUpgradeOptions opcoes;
    // The callback is wrapped only when the caller gave one; the lambda keeps a reference to it,
    // which holds because upgradeSchema runs before this function returns.
    if (progresso)
        opcoes.progress = [&progresso](const QString &tabela) {
            progresso(QStringLiteral("Atualizando a tabela %1...").arg(tabela));
        };
    return db::upgradeSchema(conexao, estruturaNecessaria(), opcoes);
}

QString avisoAtualizacao(const db::SchemaUpgradeReport &relatorio) {
    if (relatorio.warnings.isEmpty())
        return {};
    // Each warning goes on its own line after "- ", e.g. warnings "a" and "b" give ":\r- a\r- b\rO
    // programa continua...".
    return QStringLiteral("O banco de dados não pôde ser atualizado para esta versão do programa:\r- %1\r"
                          "O programa continua, mas pode ficar mais lento. Rode \"dravtolvera-lote "
                          "atualiza-banco\" com um usuário do banco de dados que possa alterar tabelas.")
        .arg(relatorio.warnings.join(QStringLiteral("\r- ")));
}

} // namespace drav::data
