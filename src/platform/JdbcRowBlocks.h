#pragma once

#include "platform/JavaVm.h"

#include <QString>

#include <memory>

// The program's own Java helper that reads a result set's rows in blocks: the class
// vemo.jdbc.RowBlocks in Vemo_RowBlocks.jar, which ships in the program folder. It is loaded with
// each driver; without the jar, or when it cannot be loaded, there is no helper and rows are read
// cell by cell, which gives the same rows more slowly.
namespace platform {

class JdbcRowBlocks {
  public:
    static const QString kJarName;
    static const QString kClassName;

    // Loads the helper from the program folder, or forgets it when the jar is not there (or is no
    // helper). Leaves no Java exception pending.
    static void load(JNIEnv* env);
    // The helper loaded last; nullptr when there is none.
    static std::shared_ptr<const JdbcRowBlocks> current();

    // RowBlocks(ResultSet rows, int[] columns, int blockRows)
    jmethodID construct = nullptr;
    // int fill(int wanted): the next block's whole rows; void rethrow(): what ended the rows.
    jmethodID fill = nullptr;
    jmethodID rethrow = nullptr;
    // char[] text: the block's cells back to back; int[] lengths: each cell's, -1 for SQL NULL;
    // boolean more: the block ended only because it was full.
    jfieldID text = nullptr;
    jfieldID lengths = nullptr;
    jfieldID more = nullptr;
    jclass javaClass() const { return static_cast<jclass>(mClass.get()); }

  private:
    JniGlobalRef mClass;
};

} // namespace platform
