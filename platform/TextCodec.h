// Text file encodings: files are read as UTF-8, or as Windows-1252 when they are not valid
// UTF-8, and written back in the encoding they were read with.
#pragma once

#include <QByteArray>
#include <QString>

// Decodes bytes; utf8 tells which encoding was used.
QString DecodeText(const QByteArray& bytes, bool& utf8);
// Encodes text; when Windows-1252 cannot hold a character, the text is written as UTF-8 and
// utf8 becomes true, so that nothing typed is lost.
QByteArray EncodeText(const QString& text, bool& utf8);
