#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the program's icons, wizard picture, camera sound and the .qrc that
lists them. Run from anywhere; the output is committed, so a build needs no
Python. Only the standard library is used."""

import math
import pathlib
import random
import struct

HERE = pathlib.Path(__file__).resolve().parent

SVG24 = ('<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">\n'
         '{body}\n</svg>\n')

# Shared pieces.
PAGE = ('<path d="M5 2.5h9l5 5v14h-14z" fill="#ffffff" stroke="#4a5568" stroke-width="1"/>'
        '<path d="M14 2.5v5h5" fill="#e2e8f0" stroke="#4a5568" stroke-width="1"/>')
ROWS = ''.join(f'<rect x="2.5" y="{y}" width="19" height="4" fill="{c}" stroke="#4a5568" stroke-width="0.8"/>'
               for y, c in ((3.5, '#cbd5e0'), (7.5, '#ffffff'), (11.5, '#ffffff'), (15.5, '#ffffff')))
RED_X = '<path d="M13 13l8 8M21 13l-8 8" stroke="#c53030" stroke-width="2.4" stroke-linecap="round"/>'


def bars(heights, colours):
    out = ['<path d="M2.5 2.5v19h19" fill="none" stroke="#2d3748" stroke-width="1.2"/>']
    x = 4.5
    for h, c in zip(heights, colours):
        out.append(f'<rect x="{x}" y="{20.5 - h}" width="3" height="{h}" fill="{c}" stroke="#2f855a" '
                   'stroke-width="0.5"/>')
        x += 4
    return ''.join(out)


GREEN, RED = '#68d391', '#e07070'

ICONS = {
    'xnew': PAGE + '<path d="M9 13h6M12 10v6" stroke="#2b6cb0" stroke-width="2" stroke-linecap="round"/>',
    'xopen': ('<path d="M2.5 6.5h7l2 2h10v12h-19z" fill="#f6c453" stroke="#8a6d1d" stroke-width="1"/>'
              '<path d="M2.5 20.5l3-8h18l-3 8z" fill="#fbd77a" stroke="#8a6d1d" stroke-width="1"/>'),
    'xsave': ('<path d="M3.5 3.5h14l3 3v14h-17z" fill="#3182ce" stroke="#1a365d" stroke-width="1"/>'
              '<rect x="7" y="3.5" width="9" height="6" fill="#e2e8f0"/>'
              '<rect x="13" y="4.5" width="2" height="4" fill="#2d3748"/>'
              '<rect x="6.5" y="13" width="11" height="7.5" fill="#ffffff"/>'),
    'xpre': bars([5, 8, 11, 14], [GREEN] * 4),
    'xall': bars([6, 11, 15, 8], [GREEN, GREEN, RED, RED]),
    'xpost': bars([15, 11, 7, 3], [RED] * 4),
    'xstd': PAGE + ''.join(f'<path d="M7.5 {y}h9" stroke="#718096" stroke-width="1.3"/>' for y in (10, 13, 16, 19)),
    'xadv': ROWS + '<path d="M8.5 3.5v16M14.5 3.5v16" stroke="#4a5568" stroke-width="0.8"/>'
            '<rect x="9" y="8" width="5" height="3.4" fill="#90cdf4"/>',
    'xcamera': ('<rect x="2.5" y="7.5" width="19" height="12" rx="2" fill="#4a5568" stroke="#1a202c"/>'
                '<path d="M8 7.5l1.5-3h5l1.5 3z" fill="#2d3748"/>'
                '<circle cx="12" cy="13.5" r="4" fill="#90cdf4" stroke="#e2e8f0" stroke-width="1.2"/>'
                '<rect x="17" y="9" width="3" height="1.6" fill="#f6e05e"/>'),
    'xxprint': ('<rect x="6.5" y="2.5" width="11" height="7" fill="#ffffff" stroke="#4a5568"/>'
                '<rect x="2.5" y="8.5" width="19" height="8" rx="1.5" fill="#718096" stroke="#2d3748"/>'
                '<rect x="6.5" y="13.5" width="11" height="8" fill="#ffffff" stroke="#4a5568"/>'
                '<circle cx="18.5" cy="11" r="1" fill="#68d391"/>'),
    'xannotate': ('<path d="M4 20l1.5-5 11-11 3.5 3.5-11 11z" fill="#f6ad55" stroke="#7b341e"/>'
                  '<path d="M4 20l1.5-5 3.5 3.5z" fill="#2d3748"/>'
                  '<path d="M14.5 6l3.5 3.5" stroke="#7b341e"/>'),
    'xwizard': ('<path d="M4 21l11-11" stroke="#2d3748" stroke-width="2.5" stroke-linecap="round"/>'
                '<path d="M13 8.5l2 2" stroke="#ffffff" stroke-width="1.5"/>'
                '<path d="M17 2l1.2 2.8 3 .3-2.3 2 .7 3-2.6-1.6-2.6 1.6.7-3-2.3-2 3-.3z" fill="#ecc94b" '
                'stroke="#975a16" stroke-width="0.6"/>'
                '<circle cx="7" cy="6" r="1" fill="#ecc94b"/><circle cx="20" cy="15" r="1" fill="#ecc94b"/>'),
    'xcalc': ('<rect x="4.5" y="2.5" width="15" height="19" rx="1.5" fill="#4a5568" stroke="#1a202c"/>'
              '<rect x="6.5" y="4.5" width="11" height="4" fill="#c6f6d5"/>' +
              ''.join(f'<rect x="{x}" y="{y}" width="2.6" height="2.2" fill="#e2e8f0"/>'
                      for y in (10.5, 14, 17.5) for x in (6.5, 10.7, 14.9))),
    'xsettings': ('<g transform="translate(12 12)" fill="#718096" stroke="#2d3748" stroke-width="0.8">' +
                  ''.join(f'<rect x="-1.8" y="-10" width="3.6" height="5" transform="rotate({a})"/>'
                          for a in range(0, 360, 45)) +
                  '<circle r="6.5"/><circle r="2.5" fill="#ffffff"/></g>'),
    'xhelp': ('<circle cx="12" cy="12" r="9.5" fill="#3182ce" stroke="#1a365d"/>'
              '<path d="M9 9.5a3 3 0 1 1 4.5 2.6c-1 .6-1.5 1.2-1.5 2.4" fill="none" stroke="#ffffff" '
              'stroke-width="2" stroke-linecap="round"/><circle cx="12" cy="17.5" r="1.3" fill="#ffffff"/>'),
    'xclearplan': ROWS + RED_X,
    'xclearrow': ('<rect x="2.5" y="8.5" width="19" height="7" fill="#ffffff" stroke="#4a5568"/>'
                  '<path d="M9 19l6-13 4 2-6 13z" fill="#f687b3" stroke="#702459" stroke-width="0.8"/>'),
    'xcut': ('<circle cx="7" cy="18" r="3" fill="none" stroke="#2d3748" stroke-width="1.6"/>'
             '<circle cx="17" cy="18" r="3" fill="none" stroke="#2d3748" stroke-width="1.6"/>'
             '<path d="M8.8 15.6L16 3M15.2 15.6L8 3" stroke="#718096" stroke-width="1.6"/>'),
    'xcopy': ('<rect x="3.5" y="3.5" width="11" height="13" fill="#e2e8f0" stroke="#4a5568"/>'
              '<rect x="9.5" y="7.5" width="11" height="13" fill="#ffffff" stroke="#4a5568"/>'),
    'xpaste': ('<rect x="4.5" y="4.5" width="15" height="17" rx="1" fill="#b7791f" stroke="#744210"/>'
               '<rect x="8.5" y="2.5" width="7" height="4" rx="1" fill="#a0aec0" stroke="#4a5568"/>'
               '<rect x="8.5" y="9.5" width="9" height="10" fill="#ffffff" stroke="#4a5568"/>'),
    'xdelete': ROWS + '<circle cx="17" cy="17" r="5" fill="#e53e3e"/>'
               '<path d="M14 17h6" stroke="#ffffff" stroke-width="2"/>',
    'xinsert': ROWS + '<circle cx="17" cy="17" r="5" fill="#38a169"/>'
               '<path d="M14 17h6M17 14v6" stroke="#ffffff" stroke-width="2"/>',
    'xplus': '<path d="M12 3l8 9h-5v9h-6v-9h-5z" fill="#48bb78" stroke="#22543d"/>',
    'xminus': '<path d="M12 21l8-9h-5v-9h-6v9h-5z" fill="#f56565" stroke="#742a2a"/>',
    'xsort': (''.join(f'<path d="M3 {y}h{w}" stroke="#4a5568" stroke-width="2"/>'
                      for y, w in ((5, 5), (10, 8), (15, 11), (20, 14))) +
              '<path d="M19 3v15M15.5 14.5L19 19l3.5-4.5" fill="none" stroke="#3182ce" stroke-width="2"/>'),
    'xgoto': (ROWS + '<path d="M1.5 12h11" stroke="#2b6cb0" stroke-width="2.6"/>'
              '<path d="M10 7.5l6 4.5-6 4.5z" fill="#2b6cb0"/>'),
    'xinfo': ('<circle cx="12" cy="12" r="9.5" fill="#3182ce" stroke="#1a365d"/>'
              '<circle cx="12" cy="7" r="1.5" fill="#ffffff"/>'
              '<path d="M12 10.5v7.5" stroke="#ffffff" stroke-width="2.6" stroke-linecap="round"/>'),
    'xtip': ('<path d="M12 2.5a6.5 6.5 0 0 1 4 11.6c-.8.7-1 1.4-1 2.4h-6c0-1-.2-1.7-1-2.4A6.5 6.5 0 0 1 12 2.5z" '
             'fill="#f6e05e" stroke="#975a16"/>'
             '<rect x="9" y="17" width="6" height="2" fill="#a0aec0"/>'
             '<rect x="9.8" y="19.5" width="4.4" height="2" rx="1" fill="#718096"/>'),
    'logo': ('<rect x="1" y="1" width="22" height="22" rx="4" fill="#2c5282"/>' +
             ''.join(f'<rect x="{x}" y="{20 - h}" width="3" height="{h}" fill="{c}"/>'
                     for x, h, c in ((4, 5, GREEN), (8, 9, GREEN), (12, 13, GREEN), (16, 8, RED))) +
             '<circle cx="18" cy="6" r="3" fill="#ecc94b" stroke="#975a16" stroke-width="0.6"/>'),
}

XBMP = '''<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200" viewBox="0 0 200 200">
<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
<stop offset="0" stop-color="#bee3f8"/><stop offset="1" stop-color="#ebf8ff"/></linearGradient></defs>
<rect width="200" height="200" fill="url(#sky)"/>
<circle cx="155" cy="45" r="22" fill="#f6e05e"/>
<path d="M0 160 Q50 130 100 150 T200 140 V200 H0z" fill="#9ae6b4"/>
<g stroke="#22543d" stroke-width="1">
<rect x="25" y="125" width="18" height="45" fill="#68d391"/>
<rect x="50" y="105" width="18" height="65" fill="#68d391"/>
<rect x="75" y="80" width="18" height="90" fill="#68d391"/>
<rect x="100" y="60" width="18" height="110" fill="#e07070" stroke="#742a2a"/>
<rect x="125" y="90" width="18" height="80" fill="#e07070" stroke="#742a2a"/>
<rect x="150" y="125" width="18" height="45" fill="#e07070" stroke="#742a2a"/>
</g>
<path d="M20 170H180" stroke="#2d3748" stroke-width="2"/>
<path d="M34 118L59 98L84 73L109 53" fill="none" stroke="#2b6cb0" stroke-width="3" stroke-dasharray="6 4"/>
</svg>
'''


def camera_wave(path):
    """A shutter click: two short noise bursts with a fast decay, 16-bit mono
    at 22050 Hz, 2740 samples (5524 bytes with the header)."""
    rate, count = 22050, 2740
    rng = random.Random(1)
    samples = []
    for i in range(count):
        t = i / rate
        burst = math.exp(-t * 90) + (0.6 * math.exp(-(t - 0.06) * 120) if t >= 0.06 else 0)
        tone = math.sin(2 * math.pi * 1800 * t) * 0.3
        value = (rng.uniform(-1, 1) * 0.7 + tone) * burst
        samples.append(max(-32767, min(32767, int(value * 26000))))
    data = struct.pack(f'<{count}h', *samples)
    header = struct.pack('<4sI4s4sIHHIIHH4sI', b'RIFF', 36 + len(data), b'WAVE', b'fmt ', 16, 1, 1, rate,
                         rate * 2, 2, 16, b'data', len(data))
    path.write_bytes(header + data)


def main():
    icons = HERE / 'icons'
    images = HERE / 'images'
    sounds = HERE / 'sounds'
    for folder in (icons, images, sounds):
        folder.mkdir(exist_ok=True)
    for name, body in sorted(ICONS.items()):
        (icons / f'{name}.svg').write_text(SVG24.format(body=body))
    (images / 'xbmp.svg').write_text(XBMP)
    camera_wave(sounds / 'xcamera.wav')

    files = [f'icons/{n}.svg' for n in sorted(ICONS)] + ['images/xbmp.svg', 'sounds/xcamera.wav']
    qrc = ['<!DOCTYPE RCC>', '<RCC version="1.0">', '<qresource prefix="/">']
    qrc += [f'  <file>{f}</file>' for f in files]
    qrc += ['</qresource>', '</RCC>', '']
    (HERE / 'fundscape.qrc').write_text('\n'.join(qrc))


if __name__ == '__main__':
    main()
