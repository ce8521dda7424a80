#pragma once
// The engine's extension classes.
#include "extensions/ExtensionMacros.h"
#include "extensions/GUI/CCControlExtension/CCControl.h"
#include "extensions/GUI/CCScrollView/CCScrollView.h"
