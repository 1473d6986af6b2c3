#pragma once
// Two farms with a few registers each, a data module on them working in the
// first one, and the golden files of the report pages.

#include "DataModuleTest.h"

#include "platform/report/PageModel.h"

#include <QDateTime>

namespace drav::test {

class RelatoriosTest : public DataModuleTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The session of the company and harvest dialog.
    void trabalhaEm(int empresa, const QString &nome, int safra);
    // `quantas` teams numbered from 1 in `empresa`.
    void criaTurmas(int empresa, int quantas);
};

// The moment printed in "Data/Hora: " by the tests.
QDateTime agoraFixo();

// The stored page dump `nome` (see Golden.h for rewriting it).
QString golden(const QString &nome, const QString &atual);

// `pagina` (the dump of `doc`, maybe with its moment taken out) against the
// golden `<nome>.txt`; with DRAV_REPORT_SNAPSHOT=<dir>, also saves the
// document as <dir>/<nome>.pdf to look at.
void confereGolden(const report::Document &doc, const QString &nome, const QString &pagina);

} // namespace drav::test

#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os) {
    *os << '"' << s.toStdString() << '"';
}
