#!/usr/bin/env bash
# Writes Kelo's animation frames (assets/art/kelo/*.svg) from one drawing with per-frame poses, so
# every frame shares the exact same shapes and colours. Run it after changing the drawing and commit
# the SVGs it writes; the build only renders the SVGs.
set -euo pipefail
OUT="$(cd "$(dirname "$0")/../.." && pwd)/assets/art/kelo"
mkdir -p "$OUT"

# frame NAME BODY_DY SQUASH_X SQUASH_Y LEFT_FOOT(x,y) RIGHT_FOOT(x,y) ARMS(down|up|out) EYES(open|blink|wide) POMPOM_DX
frame() {
  local name=$1 dy=$2 sx=$3 sy=$4 lfx=$5 lfy=$6 rfx=$7 rfy=$8 arms=$9 eyes=${10} pdx=${11}
  local armsvg eyesvg
  case $arms in
    down) armsvg='<ellipse cx="30" cy="96" rx="11" ry="16" transform="rotate(20 30 96)"/><ellipse cx="130" cy="96" rx="11" ry="16" transform="rotate(-20 130 96)"/>' ;;
    up)   armsvg='<ellipse cx="28" cy="66" rx="11" ry="17" transform="rotate(-35 28 66)"/><ellipse cx="132" cy="66" rx="11" ry="17" transform="rotate(35 132 66)"/>' ;;
    out)  armsvg='<ellipse cx="24" cy="84" rx="11" ry="16" transform="rotate(-70 24 84)"/><ellipse cx="136" cy="84" rx="11" ry="16" transform="rotate(70 136 84)"/>' ;;
  esac
  case $eyes in
    open)  eyesvg='<ellipse cx="62" cy="72" rx="13" ry="15" fill="#fffaf0"/><ellipse cx="96" cy="72" rx="13" ry="15" fill="#fffaf0"/>
      <circle cx="57" cy="74" r="7" fill="#2a1a10" stroke="none"/><circle cx="91" cy="74" r="7" fill="#2a1a10" stroke="none"/>
      <circle cx="55" cy="71" r="2.6" fill="#ffffff" stroke="none"/><circle cx="89" cy="71" r="2.6" fill="#ffffff" stroke="none"/>' ;;
    blink) eyesvg='<path d="M50 74 Q62 82 74 74" fill="none"/><path d="M84 74 Q96 82 108 74" fill="none"/>' ;;
    wide)  eyesvg='<ellipse cx="62" cy="70" rx="14" ry="17" fill="#fffaf0"/><ellipse cx="96" cy="70" rx="14" ry="17" fill="#fffaf0"/>
      <circle cx="58" cy="70" r="6" fill="#2a1a10" stroke="none"/><circle cx="92" cy="70" r="6" fill="#2a1a10" stroke="none"/>
      <circle cx="56" cy="67" r="2.4" fill="#ffffff" stroke="none"/><circle cx="90" cy="67" r="2.4" fill="#ffffff" stroke="none"/>' ;;
  esac
  local mouth='<path d="M66 98 Q76 108 88 98" fill="none"/>'
  [ "$eyes" = wide ] && mouth='<ellipse cx="76" cy="102" rx="7" ry="8" fill="#7a2e1e"/>'
  cat > "$OUT/$name.svg" <<EOF
<svg xmlns="http://www.w3.org/2000/svg" xmlns:kelo="https://kelo.invalid/sprite" width="160" height="160" viewBox="-6 -14 172 172" kelo:pivot="0.5,0.5">
  <!-- Kelo, facing left (-x, the blower's direction). Outline #3b2314, 6 px. -->
  <g stroke="#3b2314" stroke-width="6" stroke-linejoin="round" stroke-linecap="round">
    <g fill="#6e3f1c">
      <ellipse cx="$lfx" cy="$lfy" rx="17" ry="9"/>
      <ellipse cx="$rfx" cy="$rfy" rx="17" ry="9"/>
    </g>
    <g transform="translate(80 $((142 + dy))) scale($sx $sy) translate(-80 -142)">
      <g fill="#a0612f">$armsvg</g>
      <!-- blower motor on the back -->
      <rect x="118" y="70" width="26" height="40" rx="9" fill="#e0902a"/>
      <rect x="124" y="78" width="14" height="8" rx="3" fill="#8a4d16" stroke-width="3"/>
      <path d="M80 34 C120 34 134 70 132 100 C130 130 110 142 80 142 C50 142 30 130 28 100 C26 70 40 34 80 34 Z" fill="#a0612f"/>
      <path d="M80 142 C106 142 124 132 128 108 C118 128 100 134 80 134 C60 134 42 128 32 108 C36 132 54 142 80 142 Z" fill="#7e4722" stroke="none"/>
      <ellipse cx="78" cy="116" rx="30" ry="20" fill="#e8b07a" stroke="none"/>
      <ellipse cx="52" cy="58" rx="12" ry="7" fill="#ffffff" opacity="0.3" stroke="none" transform="rotate(-30 52 58)"/>
      <g transform="translate(0 7)">$eyesvg</g>
      <circle cx="44" cy="92" r="7" fill="#f08a6a" opacity="0.8" stroke="none"/>
      <circle cx="112" cy="92" r="7" fill="#f08a6a" opacity="0.8" stroke="none"/>
      <g transform="translate(0 5)">$mouth</g>
      <!-- knitted cap -->
      <path d="M32 58 C32 22 128 22 128 58 Z" fill="#5f9b3c"/>
      <path d="M50 40 L50 52 M65 33 L65 52 M80 31 L80 52 M95 33 L95 52 M110 40 L110 52" stroke="#3f7a2a" stroke-width="3" fill="none"/>
      <rect x="26" y="50" width="108" height="16" rx="8" fill="#3f7a2a"/>
      <circle cx="$((80 + pdx))" cy="18" r="11" fill="#f5c533"/>
    </g>
  </g>
</svg>
EOF
}

#     name    dy sx   sy   lfx lfy rfx rfy arms eyes  pompom
frame idle_0   0 1.00 1.00  58 146 102 146 down open   0
frame idle_1   2 1.03 0.97  58 146 102 146 down blink  0
frame walk_0  -2 1.00 1.00  46 144 108 147 down open   4
frame walk_1  -5 0.98 1.02  60 140 100 147 out  open   6
frame walk_2  -2 1.00 1.00  52 147 114 144 down open   4
frame walk_3  -5 0.98 1.02  60 147 100 140 out  open   6
frame rise_0  -6 0.95 1.05  64 138  96 138 up   open   8
frame rise_1  -8 0.94 1.06  66 136  94 136 up   open  10
frame fall_0  -4 1.02 0.98  56 140 104 140 out  wide  -6
frame land_0   6 1.12 0.88  50 147 110 147 out  blink  0
frame hover_0 -3 1.00 1.00  60 142 100 142 out  open   2
frame leave_0 -10 0.92 1.08 66 134  94 134 up   wide  10
