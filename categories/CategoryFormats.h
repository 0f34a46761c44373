// The three files of a category directory, each split into its entries in this one place: the
// loaders, the word marks, the category editor's store and tessarin-cats all read them through
// these parsers, so that a rule of a format (what ends an entry, what ends the file's list) is
// written once. What a caller keeps of an entry, how far it reads and what it reports are its
// own rules, on top.
//
// A parser reads from a Source (CategoryReader.h), whose reads already skip carriage returns,
// end the file at a byte 0x1A and end a string at a byte 0x00. Each field is handed on as the
// bytes kept of it (at most the room the caller gives, no terminator) and the Field its reading
// met: what ended it, its whole length, whether a 0x00 cut it. A caller cuts the kept bytes to
// its own limit (Utf8Keep) and judges the Field for its own reports.
#pragma once

#include "categories/CategoryReader.h"

namespace catread {

// --- CATEGORY.NDX ------------------------------------------------------------------------------
//
// The base names of the category files, each ended by '|' or a byte 0xFF. The first empty entry
// (or the end of the file) ends the index; what stands behind an empty entry is never read by
// the editor.
class IndexParser {
 public:
  explicit IndexParser(Source& in) : in_(in) {}

  // The next entry, into out. False when the index ends here (an empty entry or the end of the
  // file); field, when given, tells what ended it.
  bool Next(char* out, int room, int& kept, Field* field = nullptr) {
    const Field f = ReadTo<'|'>(in_, out, room, kept);
    if (field != nullptr) *field = f;
    return f.length > 0;
  }

  // Behind the end of the index: the next field, for the reports of what is never read. False
  // once the file is over (the field read then is the last one).
  bool NextUnread(char* out, int room, int& kept, Field& field) {
    field = ReadTo<'|'>(in_, out, room, kept);
    return field.stop != Stop::End;
  }

 private:
  Source& in_;
};

// --- A category file ---------------------------------------------------------------------------
//
// The display name, then '|' and the words, each ended by its own '|'. The category list reads
// the display name up to the first '|', a byte 0xFF or the end of the file; the words start
// behind the first '|', which a byte 0xFF before it does not stand for. A word is offered only
// when it is complete: ended by its bar, with no byte 0x00 in it. The first word that is not
// ends the list; it and everything behind it are never offered.
class CategoryFileParser {
 public:
  explicit CategoryFileParser(Source& in) : in_(in) {}

  // The display name as the category list reads it. Read it first or not at all: the words
  // can be asked for without it.
  Field DisplayName(char* out, int room, int& kept) {
    const Field f = ReadTo<'|'>(in_, out, room, kept);
    // The words follow the first bar; a name ended by 0xFF is skipped up to it.
    at_ = f.stop == Stop::Separator ? At::Words : f.stop == Stop::Byte0xFF ? At::InName : At::Over;
    return f;
  }

  // Whether the file has a bar after its display name, and so words. Goes to the first word.
  bool HasWords() {
    if (at_ == At::Start || at_ == At::InName) at_ = Skip(in_, false) ? At::Words : At::Over;
    return at_ == At::Words;
  }

  // The next word, into out: true for a complete word. False when the list is over: the file
  // has no words, or this word is not complete (field, when given, tells how it ended: at the
  // end of the file without its bar, at a byte 0xFF, or cut by a byte 0x00; its bytes are kept
  // for reports), or an earlier one was not. An empty complete word is handed on: what it means
  // is the caller's rule (the word lists end at it).
  bool NextWord(char* out, int room, int& kept, Field* field = nullptr) {
    kept = 0;
    if (!HasWords()) {
      if (field != nullptr) *field = Field{Stop::End, false, 0};
      return false;
    }
    const Field f = ReadTo<'|'>(in_, out, room, kept);
    if (field != nullptr) *field = f;
    if (f.stop == Stop::Separator && !f.sawNul) return true;
    at_ = f.stop == Stop::End ? At::Over : At::Behind;
    return false;
  }

  // NextWord for a Plain() file: the word as a view into the file's bytes. The same words and
  // the same end of the list: a plain file's word is complete when its bar ends it.
  bool NextPlainWord(std::string_view& word) {
    if (!HasWords()) return false;
    if (in_.NextPlainField('|', word)) return true;
    at_ = At::Over;
    return false;
  }

  // Behind the end of the word list (after NextWord returned false): the next field up to a
  // '|', a 0xFF or the end, for the reports of what is never offered. False once the file is
  // over (the field read then is the last one).
  bool NextUnreached(char* out, int room, int& kept, Field& field) {
    if (at_ == At::Over) {
      kept = 0;
      field = Field{Stop::End, false, 0};
      return false;
    }
    field = ReadTo<'|'>(in_, out, room, kept);
    if (field.stop == Stop::End) at_ = At::Over;
    return field.stop != Stop::End;
  }

 private:
  enum class At {
    Start,   // nothing read
    InName,  // the display name was read up to a 0xFF: the first bar is still ahead
    Words,   // at a word
    Behind,  // behind a word that ended the list
    Over,    // at the end of the file
  };
  Source& in_;
  At at_ = At::Start;
};

// --- WORD.NDX ----------------------------------------------------------------------------------
//
// Entries "key@FILE|": a key up to its '@', then the name of a category file up to '|'. A byte
// 0xFF, 0x1A or the end of the file before a key's '@' ends the index; a file name ended by
// either or by the end still counts. Keys are handed on as UTF-8: the keys of an old index (not
// all UTF-8) are decoded from Windows-1252 (Source::KeyInWindows1252). File names are the bytes
// of the files' names and are handed on as they are.
class WordIndexParser {
 public:
  // With keysAsStored the keys are handed on as they stand in the file, not decoded.
  explicit WordIndexParser(Source& in, bool keysAsStored = false)
      : in_(in), keysAsStored_(keysAsStored) {}

  // The next entry's key, into out. False when the index ends; field, when given, tells how
  // (Stop::Byte0xFF: at a byte 0xFF). The file name of the entry before, when it was not asked
  // for, is passed over first.
  bool NextKey(char* out, int room, int& kept, Field* field = nullptr) {
    FinishEntry();
    const Field f = ReadTo<'@'>(in_, out, room, kept);
    if (field != nullptr) *field = f;
    if (f.stop != Stop::Separator) return false;
    if (!keysAsStored_ && in_.KeyInWindows1252(out, kept)) kept = DecodeKey(out, kept, room);
    fileDue_ = true;
    return true;
  }

  // The file name of the entry whose key NextKey read last (once per entry).
  Field FileName(char* out, int room, int& kept) {
    fileDue_ = false;
    return ReadTo<'|'>(in_, out, room, kept);
  }

  // The bytes from the next entry's key on (the index is read whole), for a pass that finds the
  // next entry worth reading (WordIndexScan.h); PassOver(n) goes to the key n bytes on.
  int Rest(const unsigned char*& bytes) {
    FinishEntry();
    return in_.Peek(bytes);
  }
  void PassOver(int n) { in_.Advance(n); }

 private:
  void FinishEntry() {
    if (fileDue_) Skip(in_, true);
    fileDue_ = false;
  }

  Source& in_;
  bool keysAsStored_;
  bool fileDue_ = false;  // the key of an entry was read, its file name not
};

}  // namespace catread
