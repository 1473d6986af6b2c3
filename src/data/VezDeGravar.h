#pragma once
// Storings that read what is stored and then insert what is new (the
// collector, the file imports, the iButton transfer, the worker import) take
// their company's turn first inside their transaction, so that two offices,
// or an office and a scheduled batch run, storing for the same company go one
// after the other: the second finds what the first stored. Companies do not
// wait for each other.
//
//   TransactionGuard guard(conn);
//   ds::serialize(conn, data::vezDaEmpresa(empresa));
//   ...
//   guard.commit();

#include "platform/dataset/Transaction.h"

namespace drav::data {

// The company's own row of tbempresa; the name is written and put back.
ds::SerialKey vezDaEmpresa(int empresa);

// One turn for every company (a number unique across companies): the row of
// the country every database is created with.
ds::SerialKey vezDeTodasAsEmpresas();

} // namespace drav::data
