#pragma once
// The worker import: the time-attendance product's employees (table
// `arquivo` of its company database) become this program's workers of one
// company. New ones start in team 0 and active; known ones get their name
// and iButton again and keep their team and dismissed flag; nothing is
// deleted. All or nothing: one transaction on the main connection.

#include "platform/db/Connection.h"

#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace drav::labour {

// Something the import could not take (a registration number that is not a
// number, a company code that is not one).
class ErroIntegracao : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The time-attendance database of a company code: "emp" + the code, digits
// only (the code becomes part of a database name). nullopt otherwise.
std::optional<QString> bancoDoPonto(const QString &codigoEmpresa);

// One employee as `arquivo` lists it.
struct FuncionarioPonto {
    QString docto; // des_docto: the registration number, as text
    QString nome;
    QString memoria;
};

// A worker to store, its registration number read from the text.
struct ColaboradorIntegrado {
    int matricula = 0;
    QString nome; // upper case
    QString memoria;
};

// The registration number of `des_docto` ("0042" is 42); throws
// ErroIntegracao when it is not a whole number.
int matriculaDe(const QString &docto);

// Every employee as a worker, one per registration number (the last listing
// wins, as when each row was written over the one before), in the order of
// first appearance. Throws ErroIntegracao at the first bad number.
std::vector<ColaboradorIntegrado> planoIntegracao(const std::vector<FuncionarioPonto> &funcionarios);

// All rows of `arquivo` on the time-attendance connection.
std::vector<FuncionarioPonto> leFuncionarios(db::Connection &ponto);

struct ResultadoIntegracao {
    int incluidos = 0;
    int atualizados = 0;
};

// Progress: rows done of the total.
using ProgressoIntegracao = std::function<void(int feitos, int total)>;

// Stores the plan as workers of `empresa` in one transaction on `principal`:
// committed whole, or rolled back and the error thrown.
ResultadoIntegracao gravaColaboradores(db::Connection &principal, int empresa,
                                       const std::vector<ColaboradorIntegrado> &plano,
                                       const ProgressoIntegracao &progresso = {});

} // namespace drav::labour
