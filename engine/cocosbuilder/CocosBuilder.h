#pragma once
// Scene files: the reader that builds node trees from them and the writer that makes them.

#include "cocosbuilder/CCBFileFormat.h"
#include "cocosbuilder/CCBDocument.h"
#include "cocosbuilder/CCBFileParser.h"
#include "cocosbuilder/CCBWriter.h"
