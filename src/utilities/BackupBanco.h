#pragma once
// A backup of the program's database: the server's own dump tool
// (mariadb-dump, else mysqldump) writes the SQL text of one database into a
// file. The same steps serve the backup dialog, `dravtolvera-lote backup`
// and the benchmark:
//
//   BackupBanco backup(dmDados->ConexaoEmVigor(), dmDados->PastaPrograma);
//   backup.confere();                       // the server answers, the database exists
//   backup.grava(pasta + BackupBanco::nomeArquivo(banco, agora));
//
// The tool is run with an argument list (no shell), its standard output
// straight into a temporary file beside the target; the credentials go in a
// temporary option file only the user can read, deleted whatever happens.
// The file takes the target's name only once the tool ended well and the
// dump is complete, so a failed run never spoils an earlier backup.

#include "platform/db/Connection.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace drav::utilitarios {

// A backup that was not written. The message is what the user reads.
class ErroBackup : public std::runtime_error {
public:
    enum class Causa {
        Pasta,      // the target's folder cannot be written
        Ferramenta, // the tool is missing or does not start
        Dump,       // the tool failed or its dump is incomplete
    };
    ErroBackup(Causa causa, const QString &detalhe);
    Causa causa() const { return causa_; }
    // The tool's text, or what went wrong.
    const QString &detalhe() const { return detalhe_; }
    // "Falha no backup!", two line breaks and the detail.
    QString mensagem() const;

private:
    Causa causa_;
    QString detalhe_;
};

class BackupBanco {
public:
    // `conexao`: the server and database to dump; `pastaPrograma` (ending
    // with a separator) is where the tool is looked for first.
    BackupBanco(db::ConnectParams conexao, QString pastaPrograma);

    // The file name of a backup of `banco` taken at `quando`: the name, "_",
    // yyMMddHHmm and ".txt"; a character a file name cannot hold becomes "_".
    static QString nomeArquivo(const QString &banco, const QDateTime &quando);
    // The folder Backup of the program folder, created with its parents;
    // nullopt when it cannot be created.
    static std::optional<QString> pastaBackup(const QString &pastaPrograma);
    // The dump tool: mariadb-dump, then mysqldump, in the program folder and
    // then on the search path; empty when there is none.
    static QString ferramenta(const QString &pastaPrograma);

    // The option file the tool reads: host and port as the program's own
    // connection resolves them, user and password, each value quoted.
    static QString opcoes(const db::ConnectParams &conexao);
    // The tool's arguments after the option file.
    static QStringList argumentos(const QString &banco);

    const db::ConnectParams &conexao() const { return conexao_; }

    // Connects to the database to dump and closes again; throws db::DbError.
    void confere() const;
    // Dumps the database into `destino` (replacing a file of that name only
    // when the new dump is complete). Throws ErroBackup.
    void grava(const QString &destino) const;

private:
    db::ConnectParams conexao_;
    QString pastaPrograma_;
};

} // namespace drav::utilitarios
