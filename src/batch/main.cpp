/*
 * Starts the batch program. It keeps the report layout memory and chooses the offscreen Qt
 * platform unless one is already set. It then passes the arguments, the program folder and the
 * stdout/stderr streams to executa.
 */
#include "batch/Lote.h"
#include "platform/ProgramFolder.h"
#include "platform/report/LayoutMemory.h"

#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[]) {
    drav::report::keepLayoutMemory();
    // Reports are drawn for PDF files only: no window, no display needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream resumo(stdout);
    QTextStream mensagens(stderr);
    QStringList argumentos = QCoreApplication::arguments();
    // Drops the program name, since executa takes the command line without it.
    argumentos.removeFirst();
    return drav::lote::executa(argumentos, {.pastaPrograma = drav::programFolder()}, resumo, mensagens);
}
