// MergefortPainter: draws the program's DrawList (draw_list.hpp) on a 2D canvas. The list is in
// canvas pixels (720 × 1280); the painter letterboxes that canvas into the page's element, at
// the device's pixel ratio up to the game's own resolution (setDetail).
//
// Art is the game's SVG from one bundle (useArt), drawn by the browser itself, rasterised once per size, tint and look
// and kept while it is used (a raster up to 15 % larger serves the sizes in between, so a
// growing sprite does not rasterise every frame). Tints multiply the picture; a strongly
// coloured one (the red damage flash) also washes it 60 % toward that colour, as on the
// desktop. Text is laid out by MergefortText (web_text.js) and drawn here, a dark outline
// behind every letter of the block.
'use strict';

function MergefortPainter(canvas, fontFamily) {
  const kCanvasW = 720, kCanvasH = 1280;
  const ctx = canvas.getContext('2d', { alpha: false });
  const strings = [];
  const art = new Map();      // name -> { image, ready, failed }
  const rasters = new Map();  // key -> { canvas, used }
  let frame = 0;
  let scale = 1, offsetX = 0, offsetY = 0, pixelRatio = 1;
  const texts = MergefortText(fontFamily);
  const layout = texts.layout, fontOf = texts.fontOf;

  // --- the page's element ---

  // Backing pixels per canvas pixel at most: 1 draws the game at its own 720 × 1280 however
  // dense the screen (a DPR 3 phone would fill over four times the pixels for little to see,
  // and a slow one drops to 20 fps doing it). The page lowers it while frames run long.
  let detail = 1;

  // Fits the canvas into its element's box, at the device's pixel ratio up to `detail`, and
  // never below one backing pixel a CSS pixel.
  function fit() {
    const dpr = window.devicePixelRatio || 1;
    const cssW = Math.max(1, canvas.clientWidth), cssH = Math.max(1, canvas.clientHeight);
    const cssPerCanvas = Math.min(cssW / kCanvasW, cssH / kCanvasH);
    pixelRatio = Math.min(dpr, Math.max(1, detail / cssPerCanvas));
    const w = Math.max(1, Math.round(cssW * pixelRatio));
    const h = Math.max(1, Math.round(cssH * pixelRatio));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
    }
    scale = Math.min(w / kCanvasW, h / kCanvasH);
    offsetX = (w - kCanvasW * scale) / 2;
    offsetY = (h - kCanvasH * scale) / 2;
  }

  // A point of the page (client pixels) in canvas pixels.
  function toCanvas(clientX, clientY) {
    const r = canvas.getBoundingClientRect();
    const x = (clientX - r.left) * pixelRatio, y = (clientY - r.top) * pixelRatio;
    return { x: (x - offsetX) / scale, y: (y - offsetY) / scale };
  }

  // A canvas point in client pixels (the test taps through this).
  function toClient(x, y) {
    const r = canvas.getBoundingClientRect();
    return {
      x: r.left + (x * scale + offsetX) / pixelRatio,
      y: r.top + (y * scale + offsetY) / pixelRatio,
    };
  }

  // --- art ---

  // The art bundle (name -> SVG text), all of it here before the start: a picture is made from
  // it when first drawn, a few milliseconds with no network (making them all at once would
  // hold a slow phone's first frame by a third of a second).
  let bundle = {};
  function useArt(pictures) {
    bundle = pictures;
  }

  function artOf(name) {
    let entry = art.get(name);
    if (!entry) {
      entry = { image: new Image(), ready: false, failed: false };
      if (Object.prototype.hasOwnProperty.call(bundle, name)) {
        entry.image.onload = () => { entry.ready = true; };
        entry.image.onerror = () => {
          entry.failed = true;
          console.error('mergefort: the art "' + name + '" could not be decoded');
        };
        entry.image.src = URL.createObjectURL(new Blob([bundle[name]], { type: 'image/svg+xml' }));
      } else {
        // Not in the bundle: the placeholder, said once.
        entry.failed = true;
        console.error('mergefort: the art "' + name + '" is not in the art bundle');
      }
      art.set(name, entry);
    }
    return entry;
  }

  // Raster sizes come in steps of 15 %: sizes in between draw the next one up, scaled down.
  // The lighter tier (setLight) steps by 40 %: a growing pop or a new number meets a raster it
  // can scale far more often than it makes one.
  let rasterStep = 1.15;
  function step(pixels) {
    if (pixels <= 8) return Math.max(1, Math.ceil(pixels));
    return Math.ceil(Math.pow(rasterStep, Math.ceil(Math.log(pixels) / Math.log(rasterStep))));
  }

  function isFlash(r, g, b) {
    return Math.max(r, g, b) - Math.min(r, g, b) > 0.6;
  }

  function css(r, g, b, a) {
    const c = (v) => Math.round(Math.min(1, Math.max(0, v)) * 255);
    return 'rgba(' + c(r) + ',' + c(g) + ',' + c(b) + ',' + (a === undefined ? 1 : Math.min(1, Math.max(0, a))) + ')';
  }

  // The picture `name` rasterised at w × h device pixels (stepped), tinted, maybe greyed.
  function raster(name, w, h, r, g, b, greyed) {
    const entry = artOf(name);
    if (!entry.ready) return entry.failed ? 'failed' : null;
    const rw = step(w), rh = step(h);
    const tinted = r < 0.998 || g < 0.998 || b < 0.998;
    const key = name + '|' + rw + 'x' + rh + '|' + (tinted ? css(r, g, b) : '') + (greyed ? '|g' : '');
    let cached = rasters.get(key);
    if (!cached) {
      const c = document.createElement('canvas');
      c.width = rw;
      c.height = rh;
      const x = c.getContext('2d');
      x.drawImage(entry.image, 0, 0, rw, rh);
      if (greyed) {
        // A little lighter than true luminance, so greyed controls still read as controls.
        x.globalCompositeOperation = 'saturation';
        x.fillStyle = '#808080';
        x.fillRect(0, 0, rw, rh);
        x.globalCompositeOperation = 'multiply';
        x.fillStyle = css(0.8, 0.8, 0.8);
        x.fillRect(0, 0, rw, rh);
        x.globalCompositeOperation = 'lighter';
        x.fillStyle = css(0.16, 0.16, 0.16);
        x.fillRect(0, 0, rw, rh);
      }
      if (tinted) {
        x.globalCompositeOperation = 'multiply';
        x.fillStyle = css(r, g, b);
        x.fillRect(0, 0, rw, rh);
        if (isFlash(r, g, b)) {
          x.globalCompositeOperation = 'source-over';
          x.globalAlpha = 0.6;
          x.fillRect(0, 0, rw, rh);
          x.globalAlpha = 1;
        }
      }
      if (greyed || tinted) {
        // The fills above covered the transparent parts too: keep the picture's own shape.
        x.globalCompositeOperation = 'destination-in';
        x.drawImage(entry.image, 0, 0, rw, rh);
      }
      cached = { canvas: c, used: frame };
      rasters.set(key, cached);
    }
    cached.used = frame;
    return cached.canvas;
  }

  function placeholder(x, y, w, h, a) {
    ctx.fillStyle = css(1, 0, 1, 0.45 * a);
    ctx.fillRect(x, y, w, h);
  }

  function drawArt(name, x, y, w, h, angle, flip, r, g, b, a, greyed) {
    if (a <= 0.002 || w <= 0 || h <= 0) return;
    const ps = scale;
    const pic = raster(name, Math.round(w * ps), Math.round(h * ps), r, g, b, greyed);
    if (pic === null) return;
    if (pic === 'failed') {
      placeholder(x, y, w, h, a);
      return;
    }
    ctx.globalAlpha = a;
    if (angle === 0 && flip === 0) {
      ctx.drawImage(pic, x, y, w, h);
    } else {
      ctx.save();
      ctx.translate(x + w / 2, y + h / 2);
      if (angle !== 0) ctx.rotate(angle * Math.PI / 180);
      ctx.scale(flip & 1 ? -1 : 1, flip & 2 ? -1 : 1);
      ctx.drawImage(pic, -w / 2, -h / 2, w, h);
      ctx.restore();
    }
    ctx.globalAlpha = 1;
  }

  // Panels and buttons stretched away from their proportions keep their corners.
  function drawSliced(name, x, y, w, h, r, g, b, a, greyed, left, top, right, bottom, fixed,
                      boxScale) {
    const entry = artOf(name);
    if (!entry.ready) {
      if (entry.failed) placeholder(x, y, w, h, a);
      return;
    }
    const ax = entry.image.naturalWidth || 1, ay = entry.image.naturalHeight || 1;
    const stretched = Math.abs((w / h) / (ax / ay) - 1) > 0.04;
    if (!stretched) {
      drawArt(name, x, y, w, h, 0, 0, r, g, b, a, greyed);
      return;
    }
    const margin = Math.max(left, top);
    const onScreen = fixed > 0 ? fixed * boxScale : h / ay * margin;
    const k = onScreen * scale / margin;
    const pic = raster(name, Math.round(ax * k), Math.round(ay * k), r, g, b, greyed);
    if (!pic || pic === 'failed') return;
    const u = pic.width / ax, v = pic.height / ay, d = onScreen / margin;
    // Source and destination cuts: columns and rows of the nine pieces.
    const sx = [0, left * u, pic.width - right * u, pic.width];
    const sy = [0, top * v, pic.height - bottom * v, pic.height];
    const dx = [x, x + left * d, x + w - right * d, x + w];
    const dy = [y, y + top * d, y + h - bottom * d, y + h];
    ctx.globalAlpha = a;
    for (let i = 0; i < 3; ++i) {
      for (let j = 0; j < 3; ++j) {
        const sw = sx[i + 1] - sx[i], sh = sy[j + 1] - sy[j];
        const dw = dx[i + 1] - dx[i], dh = dy[j + 1] - dy[j];
        if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
        ctx.drawImage(pic, sx[i], sy[j], sw, sh, dx[i], dy[j], dw, dh);
      }
    }
    ctx.globalAlpha = 1;
  }

  // --- shapes ---

  function piePath(cx, cy, radius, fromDeg, toDeg) {
    ctx.beginPath();
    ctx.moveTo(cx, cy);
    ctx.arc(cx, cy, radius, (fromDeg - 90) * Math.PI / 180, (toDeg - 90) * Math.PI / 180);
    ctx.closePath();
  }

  function roundedRect(x, y, w, h, radius) {
    ctx.beginPath();
    const rr = Math.max(0, Math.min(radius, w / 2, h / 2));
    if (rr > 0.5 && ctx.roundRect) ctx.roundRect(x, y, w, h, rr);
    else ctx.rect(x, y, w, h);
  }

  // --- text ---

  // A block with its top left at (x, y), `k` canvas pixels a text pixel, turned about its middle.
  function drawBlock(block, x, y, k, r, g, b, a, angle, outline) {
    if (block.width <= 0 || a <= 0.002) return;
    ctx.save();
    ctx.globalAlpha = Math.min(1, a);
    ctx.translate(x + block.width * k / 2, y + block.height * k / 2);
    if (angle !== 0) ctx.rotate(angle * Math.PI / 180);
    ctx.scale(k, k);
    ctx.translate(-block.width / 2, -block.height / 2);
    ctx.textBaseline = 'alphabetic';
    ctx.lineJoin = 'round';
    if (outline) {
      // Every outline first: later lines' outlines must not cover earlier lines' letters.
      ctx.strokeStyle = 'rgb(20,16,28)';
      for (const line of block.lines) {
        for (const s of line) {
          ctx.font = fontOf(s.px);
          ctx.lineWidth = 2 * Math.max(1, Math.round(s.px * 0.07));
          ctx.strokeText(s.text, s.x, s.y);
        }
      }
    }
    ctx.fillStyle = css(r, g, b);
    for (const line of block.lines) {
      for (const s of line) {
        ctx.font = fontOf(s.px);
        ctx.fillText(s.text, s.x, s.y);
      }
    }
    ctx.restore();
  }

  // How large a text shows in its rect: its own scale, shrunk when it overflows the rect.
  function fitScale(block, w, h, textScale) {
    let k = textScale;
    const overflow = Math.max(block.width * k / Math.max(1, w + 8),
                              block.height * k / Math.max(1, h * 1.4 + 8));
    if (overflow > 1) k /= overflow;
    return k;
  }

  function drawText(text, x, y, w, h, fontSize, textScale, wrap, align, outline, r, g, b, a, angle, fitMode) {
    const block = layout(text, fontSize, wrap, align, outline);
    if (block.width <= 0) return;
    if (fitMode === 1) {
      const k = Math.min(1, w / Math.max(1, block.width), h / Math.max(1, block.height));
      drawBlock(block, x + w / 2 - block.width * k / 2, y + h / 2 - block.height * k / 2, k, r, g, b, a, angle, outline);
      return;
    }
    const k = fitScale(block, w, h, textScale);
    const bw = block.width * k, bh = block.height * k;
    let left = x + (w - bw) / 2;
    if (align === 0) left = x;
    if (align === 2) left = x + w - bw;
    drawBlock(block, left, y + (h - bh) / 2, k, r, g, b, a, angle, outline);
  }

  function drawToastPanel(text, x, y, w, h, fontSize, textScale, wrap, r, g, b, a) {
    const block = layout(text, fontSize, wrap, 1, true);
    if (block.width <= 0) return;
    const k = fitScale(block, w, h, textScale);
    const pw = Math.min(w + 40, block.width * k + 56);
    const ph = Math.max(block.height * k + 26, h * 0.6);
    const cx = x + w / 2, cy = y + h / 2;
    ctx.fillStyle = css(r, g, b, a);
    roundedRect(cx - pw / 2, cy - ph / 2, pw, ph, Math.min(ph / 2, 28));
    ctx.fill();
  }

  // --- the frame ---

  function draw(d) {
    ++frame;
    fit();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, canvas.width, canvas.height);
    ctx.setTransform(scale, 0, 0, scale, offsetX, offsetY);
    ctx.save();
    ctx.beginPath();
    ctx.rect(0, 0, kCanvasW, kCanvasH);
    ctx.clip();
    let clips = 0;
    let i = 0;
    const n = d.length;
    while (i < n) {
      const op = d[i++];
      switch (op) {
        case 1:  // Clear
          ctx.fillStyle = css(d[i], d[i + 1], d[i + 2]);
          ctx.fillRect(0, 0, kCanvasW, kCanvasH);
          i += 3;
          break;
        case 2:  // Art
          drawArt(strings[d[i]], d[i + 1], d[i + 2], d[i + 3], d[i + 4], d[i + 5], d[i + 6],
                  d[i + 7], d[i + 8], d[i + 9], d[i + 10], d[i + 11] !== 0);
          i += 12;
          break;
        case 3:  // SlicedArt
          drawSliced(strings[d[i]], d[i + 1], d[i + 2], d[i + 3], d[i + 4], d[i + 5], d[i + 6],
                     d[i + 7], d[i + 8], d[i + 9] !== 0, d[i + 10], d[i + 11], d[i + 12], d[i + 13],
                     d[i + 14], d[i + 15]);
          i += 16;
          break;
        case 4: {  // RadialArt
          const x = d[i + 1], y = d[i + 2], w = d[i + 3], h = d[i + 4], fill = d[i + 5];
          if (fill > 0) {
            ctx.save();
            piePath(x + w / 2, y + h / 2, Math.hypot(w, h), 0, 360 * Math.min(1, fill));
            ctx.clip();
            drawArt(strings[d[i]], x, y, w, h, 0, 0, d[i + 6], d[i + 7], d[i + 8], d[i + 9], d[i + 10] !== 0);
            ctx.restore();
          }
          i += 11;
          break;
        }
        case 5:  // Rect
          ctx.fillStyle = css(d[i + 5], d[i + 6], d[i + 7], d[i + 8]);
          if (d[i + 4] > 0.5) {
            roundedRect(d[i], d[i + 1], d[i + 2], d[i + 3], d[i + 4]);
            ctx.fill();
          } else {
            ctx.fillRect(d[i], d[i + 1], d[i + 2], d[i + 3]);
          }
          i += 9;
          break;
        case 6:  // Disc
          ctx.fillStyle = css(d[i + 3], d[i + 4], d[i + 5], d[i + 6]);
          ctx.beginPath();
          ctx.arc(d[i], d[i + 1], Math.max(0, d[i + 2]), 0, 2 * Math.PI);
          ctx.fill();
          i += 7;
          break;
        case 7:  // Pie
          ctx.fillStyle = css(d[i + 5], d[i + 6], d[i + 7], d[i + 8]);
          piePath(d[i], d[i + 1], Math.max(0, d[i + 2]), d[i + 3], d[i + 4]);
          ctx.fill();
          i += 9;
          break;
        case 8: {  // RadialRect
          const x = d[i], y = d[i + 1], w = d[i + 2], h = d[i + 3], fill = d[i + 4];
          if (fill > 0) {
            ctx.save();
            ctx.beginPath();
            ctx.rect(x, y, w, h);
            ctx.clip();
            ctx.fillStyle = css(d[i + 5], d[i + 6], d[i + 7], d[i + 8]);
            piePath(x + w / 2, y + h / 2, Math.hypot(w, h), 0, 360 * Math.min(1, fill));
            ctx.fill();
            ctx.restore();
          }
          i += 9;
          break;
        }
        case 9: {  // Polygon
          const count = d[i];
          ctx.fillStyle = css(d[i + 1], d[i + 2], d[i + 3], d[i + 4]);
          ctx.beginPath();
          let p = i + 5;
          ctx.moveTo(d[p], d[p + 1]);
          for (let k = 1; k < count; ++k) ctx.lineTo(d[p + 2 * k], d[p + 2 * k + 1]);
          ctx.closePath();
          ctx.fill();
          i += 5 + 2 * count;
          break;
        }
        case 10:  // PushClip
          ctx.save();
          ctx.beginPath();
          ctx.rect(d[i], d[i + 1], d[i + 2], d[i + 3]);
          ctx.clip();
          ++clips;
          i += 4;
          break;
        case 11:  // PopClip
          if (clips > 0) {
            ctx.restore();
            --clips;
          }
          break;
        case 12:  // Text
          drawText(strings[d[i]], d[i + 1], d[i + 2], d[i + 3], d[i + 4], d[i + 5], d[i + 6],
                   d[i + 7], d[i + 8], d[i + 9] !== 0, d[i + 10], d[i + 11], d[i + 12], d[i + 13],
                   d[i + 14], d[i + 15]);
          i += 16;
          break;
        case 13:  // ToastPanel
          drawToastPanel(strings[d[i]], d[i + 1], d[i + 2], d[i + 3], d[i + 4], d[i + 5],
                         d[i + 6], d[i + 7], d[i + 8], d[i + 9], d[i + 10], d[i + 11]);
          i += 12;
          break;
        default:
          console.error('mergefort: unknown drawing step ' + op);
          i = n;
      }
    }
    while (clips-- > 0) ctx.restore();
    ctx.restore();
    if (frame % 60 === 0) sweep();
  }

  // Rasters and layouts not used for three seconds are let go.
  function sweep() {
    for (const [key, value] of rasters) if (frame - value.used > 180) rasters.delete(key);
    texts.sweep();
  }

  return {
    draw,
    fit,
    useArt,
    // The backing store's detail (see `detail`), and how it stands: { detail, pixelRatio, width }.
    setDetail: (k) => { detail = k; fit(); },
    // The lighter tier for frames that still run long: rasters in coarser size steps.
    setLight: (on) => { rasterStep = on ? 1.4 : 1.15; },
    // A font came or went: every text is laid out again.
    forgetTexts: () => texts.forget(),
    resolution: () => ({ detail, pixelRatio, width: canvas.width, height: canvas.height, light: rasterStep > 1.2 }),
    toCanvas,
    toClient,
    define: (id, text) => { strings[id] = text; },
    forget: () => { strings.length = 0; },
    stats: () => ({ rasters: rasters.size, layouts: texts.size(), art: art.size }),
  };
}
