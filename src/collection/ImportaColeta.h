#pragma once
// Importing the text files of the field-collection product: a productivity
// file becomes productions, a certificate file medical certificates with
// their remarks in the time-attendance database "dravolta". No screen: the
// import dialog calls it, tests call it, a batch run may call it.
//
// Each file format has its parser, a pure function of one line. Storing
// goes through the collector's stages (workers looked up once, what is
// stored already fetched once, new rows written in bulk in one transaction,
// remarks only after the main commit): a file is stored whole or not at all.

#include "collection/ColetaTerminal.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace drav::importa {

// One line of a productivity file, positions from 1: 2-9 yyyyMMdd, 10-17
// the time, 25-29 the iButton, 31-41 the order, 43-53 the quantity.
struct LinhaProdutividade {
    QDate data;
    QString hora; // unchanged
    QString memoria;
    int idordem = 0;
    int qtdunit = 0;
};

// One line of a certificate file: 2-9 yyyyMMdd and 10-13 hhmm of the day it
// was keyed in, 20-27 ddMMyyyy of the certificate, 28-32 the iButton.
struct LinhaAtestado {
    QDate data;
    QString hora; // "hh:mm"
    QDate dataatestado;
    QString memoria;
};

// A parse: the value, or why the line cannot be read.
template <typename T> struct Lida {
    std::optional<T> valor;
    QString motivo;
};

Lida<LinhaProdutividade> leLinhaProdutividade(QStringView linha);
// The iButton is read even from a line whose dates are no dates: an
// unregistered button is told before an invalid line.
Lida<LinhaAtestado> leLinhaAtestado(QStringView linha);
QString memoriaDoAtestado(QStringView linha);

// What an import did, for the user to act on.
struct ResumoImportacao {
    int lidas = 0; // lines that are not empty
    int gravadas = 0;
    int jaGravadas = 0;         // stored already, or twice in the file
    int naoCadastrados = 0;     // iButton of no active worker
    std::vector<int> invalidas; // line numbers, from 1
    int observacoes = 0;
    bool principalGravado = false; // the main database's part was committed
    QString erro;                  // empty: everything was written
};

struct ResultadoImportacao {
    QStringList memo; // what happened to each line, in file order
    ResumoImportacao resumo;
};

// `opcoes.ponto` is the time-attendance database the certificates' remarks
// go to (see conexaoDravolta).
using OpcoesImportacao = coleta::OpcoesGravacao;

// A productivity file is all or nothing: a line that cannot be read or
// whose order does not exist in the company stores nothing of the file, and
// resumo.erro names the line. Never throws.
ResultadoImportacao importaProdutividade(db::Connection &principal, const QStringList &linhas,
                                         const OpcoesImportacao &opcoes);
// A certificate line that cannot be read is listed as "Linha inválida" and
// skipped; any other failure stores nothing of the file. The
// time-attendance database is reached before anything is stored. Never
// throws.
ResultadoImportacao importaAtestados(db::Connection &principal, const QStringList &linhas,
                                     const OpcoesImportacao &opcoes);

// The text shown after an import that stored everything it could.
QString mensagemConclusao(const ResumoImportacao &resumo);

// The time-attendance database of the import: the main database's server
// and account in force, port included, and the database "dravolta".
db::ConnectParams conexaoDravolta(const db::ConnectParams &principal);

} // namespace drav::importa
