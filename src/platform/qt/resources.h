// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own pictures and sound, by their resource names.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace fundscape {

// "logo", "xtip", "xwizard" and the toolbar icons ("xnew", "xopen", ...).
QIcon ResourceIcon(const QString& name);

// The wizard picture "xbmp" at the given size (at least 167 by 167 looks sharp).
QPixmap ResourcePicture(const QString& name, const QSize& size);

// Plays a wave resource ("xcamera") without waiting for it to end; silent
// where the system has no audio output or the sound module is missing.
void PlayWave(const QString& name);

}  // namespace fundscape
