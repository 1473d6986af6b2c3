#pragma once
// The fuzzer's bytes as the lines of a text file, read as the program reads
// them (Latin-1, CR LF or LF).

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

inline QStringList linhasDoFuzzer(const uint8_t *dados, size_t tamanho) {
    QStringList linhas =
        QString::fromLatin1(reinterpret_cast<const char *>(dados), qsizetype(tamanho)).split(u'\n');
    for (QString &linha : linhas)
        if (linha.endsWith(u'\r'))
            linha.chop(1);
    return linhas;
}
