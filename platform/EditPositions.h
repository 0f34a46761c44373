// Platform internal: the editor's positions (a line break counting two) from Qt's document
// positions (a line break counting one). The conversions live in platform/Edit.cpp.
#pragma once

class QTextDocument;

int EditorPosFromQt(const QTextDocument* doc, int qpos);
