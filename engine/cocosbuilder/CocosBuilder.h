#pragma once
// Scene files: the reader that builds node trees from them, its loaders and timeline
// player, and the writer that makes them.

#include "cocosbuilder/CCBAnimationManager.h"
#include "cocosbuilder/CCBDocument.h"
#include "cocosbuilder/CCBFileFormat.h"
#include "cocosbuilder/CCBFileLoader.h"
#include "cocosbuilder/CCBFileParser.h"
#include "cocosbuilder/CCBKeyframe.h"
#include "cocosbuilder/CCBMemberVariableAssigner.h"
#include "cocosbuilder/CCBReader.h"
#include "cocosbuilder/CCBSelectorResolver.h"
#include "cocosbuilder/CCBSequence.h"
#include "cocosbuilder/CCBSequenceProperty.h"
#include "cocosbuilder/CCBWriter.h"
#include "cocosbuilder/CCLabelTTFLoader.h"
#include "cocosbuilder/CCLayerColorLoader.h"
#include "cocosbuilder/CCLayerGradientLoader.h"
#include "cocosbuilder/CCLayerLoader.h"
#include "cocosbuilder/CCNode+CCBRelativePositioning.h"
#include "cocosbuilder/CCNodeLoader.h"
#include "cocosbuilder/CCNodeLoaderLibrary.h"
#include "cocosbuilder/CCNodeLoaderListener.h"
