// MergefortText: text laid out as the desktop lays it out, in DejaVu Sans Bold (the page loads
// it as `fontFamily`): <size=N> mark-up gives runs their sizes, "\n" breaks lines, lines wider
// than the wrap width break between words (a word wider than that stays whole), and an outline
// pads the block by 7 % of the font size. Blocks are in the text's own pixels and are kept
// while they are asked for (sweep() lets go of those not asked for in three sweeps).
'use strict';

function MergefortText(fontFamily) {
  const layouts = new Map();  // key -> { block, used }
  const measurer = document.createElement('canvas').getContext('2d');
  let round = 0;

  function fontOf(px) {
    return 'bold ' + px.toFixed(2) + 'px ' + fontFamily;
  }

  // Runs of text with their sizes: <size=N>…</size> nests, anything else is text.
  function parseMarkup(text, base) {
    const runs = [];
    const sizes = [base];
    const pattern = /<size=(\d+(?:\.\d+)?)>|<\/size>/g;
    let at = 0, m;
    while ((m = pattern.exec(text)) !== null) {
      if (m.index > at) runs.push({ text: text.slice(at, m.index), px: sizes[sizes.length - 1] });
      if (m[1] !== undefined) sizes.push(parseFloat(m[1]));
      else if (sizes.length > 1) sizes.pop();
      at = pattern.lastIndex;
    }
    if (at < text.length) runs.push({ text: text.slice(at), px: sizes[sizes.length - 1] });
    return runs;
  }

  function measure(text, px) {
    measurer.font = fontOf(px);
    return measurer.measureText(text).width;
  }

  // Lines of segments, each placed: { width, height, lines: [{ y, segs: [{ text, px, x }] }] }
  // in the text's own pixels, the outline's pad included.
  function layout(text, fontSize, wrapWidth, align, outline) {
    const key = text + '\u0001' + fontSize + '|' + wrapWidth + '|' + align + '|' + outline;
    const cached = layouts.get(key);
    if (cached) {
      cached.used = round;
      return cached.block;
    }
    const words = [];
    for (const run of parseMarkup(text, fontSize)) {
      const pieces = run.text.split(/(\n)/);
      for (const piece of pieces) {
        if (piece === '\n') {
          words.push({ text: '', px: run.px, breakAfter: true });
          continue;
        }
        const parts = piece.match(/[^ ]+ *| +/g) || [];
        for (const p of parts) words.push({ text: p, px: run.px, breakAfter: false });
      }
    }
    const lines = [[]];
    let lineWidth = 0;
    for (const w of words) {
      if (w.breakAfter) {
        lines.push([]);
        lineWidth = 0;
        continue;
      }
      const width = measure(w.text, w.px), ink = measure(w.text.trimEnd(), w.px);
      if (wrapWidth > 0 && lines[lines.length - 1].length > 0 && lineWidth + ink > wrapWidth) {
        lines.push([]);
        lineWidth = 0;
      }
      const line = lines[lines.length - 1];
      if (line.length > 0 && line[line.length - 1].px === w.px) line[line.length - 1].text += w.text;
      else line.push({ text: w.text, px: w.px, x: 0, width: 0 });
      lineWidth += width;
    }
    const pad = outline ? Math.max(1, Math.round(fontSize * 0.07)) : 0;
    let blockWidth = 0, blockHeight = 0;
    const boxes = [];
    for (const line of lines) {
      if (line.length > 0) line[line.length - 1].text = line[line.length - 1].text.trimEnd();
      let width = 0, ascent = 0, height = 0;
      for (const s of line) {
        s.width = measure(s.text, s.px);
        width += s.width;
        ascent = Math.max(ascent, s.px * 0.93);
        height = Math.max(height, s.px * 1.17);
      }
      if (line.length === 0) {
        ascent = fontSize * 0.93;
        height = fontSize * 1.17;
      }
      boxes.push({ width, ascent, height });
      blockWidth = Math.max(blockWidth, width);
      blockHeight += height;
    }
    const block = { width: 0, height: 0, lines: [], pad };
    if (blockWidth > 0) {
      block.width = blockWidth + 2 * pad;
      block.height = blockHeight + 2 * pad;
      let top = pad;
      lines.forEach((line, i) => {
        const box = boxes[i];
        let x = pad;
        if (align === 1) x += (blockWidth - box.width) / 2;
        if (align === 2) x += blockWidth - box.width;
        const segs = [];
        for (const s of line) {
          if (s.text.length > 0) segs.push({ text: s.text, px: s.px, x, y: top + box.ascent });
          x += s.width;
        }
        block.lines.push(segs);
        top += box.height;
      });
    }
    layouts.set(key, { block, used: round });
    return block;
  }

  return {
    layout,
    fontOf,
    sweep() {
      ++round;
      for (const [key, value] of layouts) if (round - value.used > 3) layouts.delete(key);
    },
    size: () => layouts.size,
    forget: () => layouts.clear(),
  };
}
