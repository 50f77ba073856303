// The report page's behaviour: sortable standings, the profile charts
// (Chart.js) and the core maps (drawn here on canvases). The page's data
// comes from two JSON blocks: #tournament-data (the tournament document as
// velderan-tournament wrote it) and #report-view (what the report computed
// from it: counter labels, profiles, the field's median, the maps' sides).
// Text from the document only ever reaches the page through textContent.
(function () {
  'use strict';

  var started = performance.now();

  function problem(text) {
    if (window.VelderanReportProblem) window.VelderanReportProblem(text);
  }

  // Runs one part of the page; a failure is reported and the other parts
  // still run.
  function part(name, work) {
    try {
      work();
    } catch (error) {
      problem(name + ': ' + (error && error.message ? error.message : error));
    }
  }

  function readJson(id) {
    var element = document.getElementById(id);
    return element ? JSON.parse(element.textContent) : null;
  }

  var tournament = readJson('tournament-data') || {};
  var view = readJson('report-view') || {};
  var names = view.names || [];

  function nameOf(warrior) {
    return typeof names[warrior] === 'string' ? names[warrior] : 'warrior ' + warrior;
  }

  function formatNumber(value) {
    if (!isFinite(value)) return '\u2013';
    var magnitude = Math.abs(value);
    var digits = magnitude >= 100 ? 0 : magnitude >= 10 ? 1 : magnitude >= 1 ? 2 : 3;
    return value.toLocaleString('en-US', {maximumFractionDigits: digits}).replace(/,/g, '\u202f');
  }

  // ---- Standings: sort by any column -------------------------------------

  function sortable(table) {
    var headers = Array.prototype.slice.call(table.tHead.rows[0].cells);
    var body = table.tBodies[0];
    headers.forEach(function (header, column) {
      var button = header.querySelector('button.sort');
      if (!button) return;
      button.addEventListener('click', function () {
        var numeric = header.getAttribute('data-type') === 'number';
        var current = header.getAttribute('aria-sort');
        var first = header.getAttribute('data-first') || (numeric ? 'descending' : 'ascending');
        var order = current === null || current === 'none' ? first :
            current === 'ascending' ? 'descending' : 'ascending';
        headers.forEach(function (other) { other.removeAttribute('aria-sort'); });
        header.setAttribute('aria-sort', order);
        var sign = order === 'ascending' ? 1 : -1;
        var rows = Array.prototype.slice.call(body.rows).map(function (row, index) {
          var key = row.cells[column].getAttribute('data-sort') || '';
          return {row: row, index: index, key: numeric ? parseFloat(key) : key};
        });
        rows.sort(function (a, b) {
          var difference = numeric ? a.key - b.key : a.key.localeCompare(b.key, undefined, {sensitivity: 'base'});
          return difference !== 0 && !isNaN(difference) ? sign * difference : a.index - b.index;
        });
        rows.forEach(function (entry) { body.appendChild(entry.row); });
      });
    });
  }

  part('standings', function () {
    document.querySelectorAll('table[data-sortable]').forEach(sortable);
  });

  // ---- Profiles: one horizontal bar chart per warrior ----------------------

  var ABOVE = '#2f78b7';
  var BELOW = '#9ec5e6';
  var MEDIAN = '#c8402f';

  function powerOfTen(value) {
    var exponent = Math.log10(value);
    return Math.abs(exponent - Math.round(exponent)) < 1e-9;
  }

  // One logarithmic range for every profile, whole powers of ten around the
  // smallest and largest positive value, so that bars compare across cards.
  function profileRange() {
    var low = Infinity, high = 0;
    var take = function (v) {
      if (v > 0) {
        low = Math.min(low, v);
        high = Math.max(high, v);
      }
    };
    (view.median || []).forEach(take);
    (view.profiles || []).forEach(function (p) { (p.per_round || []).forEach(take); });
    if (!(high > 0)) return {min: 0.1, max: 10};
    var min = Math.pow(10, Math.floor(Math.log10(low)));
    var max = Math.pow(10, Math.ceil(Math.log10(high)));
    return {min: min, max: max > min ? max : min * 10};
  }

  function profileChart(canvas, profile, range) {
    var counters = view.counters || [];
    var median = view.median || [];
    var values = profile.per_round || [];
    var positive = function (v) { return v > 0 ? v : null; };
    return new Chart(canvas, {
      data: {
        labels: counters.map(function (c) { return c.label; }),
        datasets: [{
          type: 'bar',
          label: 'per round',
          data: values.map(positive),
          backgroundColor: values.map(function (v, k) { return v >= (median[k] || 0) ? ABOVE : BELOW; }),
          borderRadius: 3,
          barPercentage: 0.9,
          categoryPercentage: 0.8,
          order: 2
        }, {
          type: 'line',
          label: 'field median',
          data: median.map(positive),
          showLine: false,
          pointStyle: 'line',
          pointRotation: 90,
          pointRadius: 8,
          pointHoverRadius: 9,
          pointBorderWidth: 3,
          pointHoverBorderWidth: 3,
          borderColor: MEDIAN,
          backgroundColor: MEDIAN,
          order: 1
        }]
      },
      options: {
        indexAxis: 'y',
        animation: false,
        responsive: true,
        maintainAspectRatio: false,
        interaction: {mode: 'index', intersect: false, axis: 'y'},
        scales: {
          x: {
            type: 'logarithmic',
            min: range.min,
            max: range.max,
            grid: {
              color: function (context) {
                return context.tick && powerOfTen(context.tick.value) ? 'rgba(29, 35, 48, 0.1)' : 'transparent';
              }
            },
            ticks: {
              autoSkip: false,
              maxRotation: 0,
              color: '#6b7588',
              callback: function (value) { return powerOfTen(value) ? formatNumber(value) : ''; }
            }
          },
          y: {grid: {display: false}, ticks: {autoSkip: false, color: '#2c3444', font: {size: 11}}}
        },
        plugins: {
          legend: {display: false},
          tooltip: {
            callbacks: {
              title: function (items) {
                var k = items[0].dataIndex;
                return counters[k] ? counters[k].name : '';
              },
              label: function (item) {
                var k = item.dataIndex;
                return item.datasetIndex === 0 ? 'per round: ' + formatNumber(values[k] || 0)
                                               : 'field median: ' + formatNumber(median[k] || 0);
              }
            }
          }
        }
      }
    });
  }

  part('profiles', function () {
    if (typeof Chart === 'undefined') throw new Error('the charting library did not load');
    Chart.defaults.font.family = getComputedStyle(document.body).fontFamily;
    var range = profileRange();
    (view.profiles || []).forEach(function (profile) {
      var card = document.getElementById('profile-' + profile.warrior);
      var canvas = card && card.querySelector('canvas');
      if (!canvas) return;
      // About 22 pixels per counter, plus the axis.
      canvas.parentNode.style.height = (50 + 22 * (view.counters || []).length) + 'px';
      profileChart(canvas, profile, range);
    });
  });

  // ---- Core maps -----------------------------------------------------------

  var LAYERS = ['executed', 'bombed', 'stunned', 'spawned'];  // ORDER LAYER
  var PALETTE = ['#4e9bf5', '#f59f3a', '#4fd18b', '#ee5d7d', '#b07cf0', '#f2d94e', '#3fd0d4', '#d08a5c',
                 '#a3b1c2', '#ff7ad9'];
  var EMPTY = '#1c222d';
  var GAP = '#12161d';

  function hex(r, g, b) {
    return '#' + [r, g, b].map(function (v) {
      return ('0' + Math.max(0, Math.min(255, Math.round(v))).toString(16)).slice(-2);
    }).join('');
  }

  function parseHex(colour) {
    return [1, 3, 5].map(function (i) { return parseInt(colour.substr(i, 2), 16); });
  }

  // Fill colour of a map's side; past the palette, hues a golden angle apart.
  function sideColour(side) {
    if (side < PALETTE.length) return PALETTE[side];
    var h = (side * 137.508) % 360 / 60, c = 0.62, x = c * (1 - Math.abs(h % 2 - 1)), m = 0.3;
    var rgb = h < 1 ? [c, x, 0] : h < 2 ? [x, c, 0] : h < 3 ? [0, c, x] : h < 4 ? [0, x, c] : h < 5 ? [x, 0, c] : [c, 0, x];
    return hex((rgb[0] + m) * 255, (rgb[1] + m) * 255, (rgb[2] + m) * 255);
  }

  // Glyph colour of a side's layers: its fill colour brought close to white,
  // so that it shows on the empty core and on either warrior's cells.
  function markColour(side) {
    var rgb = parseHex(sideColour(side));
    return hex(rgb[0] + (255 - rgb[0]) * 0.7, rgb[1] + (255 - rgb[1]) * 0.7, rgb[2] + (255 - rgb[2]) * 0.7);
  }

  // A layer's glyph inside the cell at (x, y) of size s, in whole pixels,
  // drawn by rect(x, y, width, height).
  function glyph(rect, layer, x, y, s) {
    var k;
    if (layer === 'executed') {
      var dot = Math.max(1, Math.round(s * 0.34)), offset = Math.floor((s - dot) / 2);
      rect(x + offset, y + offset, dot, dot);
    } else if (layer === 'bombed') {
      for (k = 0; k < s; ++k) {
        rect(x + k, y + k, 1, 1);
        rect(x + s - 1 - k, y + k, 1, 1);
      }
    } else if (layer === 'stunned') {
      var bar = Math.max(1, Math.round(s / 4));
      rect(x, y + Math.floor((s - bar) / 2), s, bar);
    } else if (layer === 'spawned') {
      rect(x, y, s, 1);
      rect(x, y + s - 1, s, 1);
      rect(x, y, 1, s);
      rect(x + s - 1, y, 1, s);
    }
  }

  // A colour as one pixel of ImageData seen through a Uint32Array.
  var LITTLE_ENDIAN = new Uint8Array(new Uint32Array([1]).buffer)[0] === 1;
  function pixelOf(colour) {
    var c = parseHex(colour);
    return (LITTLE_ENDIAN ? (255 << 24 | c[2] << 16 | c[1] << 8 | c[0]) : (c[0] << 24 | c[1] << 16 | c[2] << 8 | 255)) >>> 0;
  }

  // The bytes of a base64 bit set of `cells` bits; null when absent.
  function decodeBits(text, cells, what) {
    if (text === undefined || text === null) return null;
    if (typeof text !== 'string') throw new Error(what + ' is not a string');
    var raw = atob(text);
    if (raw.length < Math.ceil(cells / 8)) throw new Error(what + ' holds ' + raw.length + ' bytes for ' + cells + ' cells');
    var bytes = new Uint8Array(raw.length);
    for (var i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }

  function bit(bytes, cell) {
    return (bytes[cell >> 3] >> (cell & 7)) & 1;
  }

  // Grid of a core: about 5 columns for every 4 rows (100 x 80 for 8000
  // cells), each cell a square and a 1-pixel gap, the rows within 620
  // pixels (6 per cell for 8000 cells, at most 14 for small cores).
  function layout(cells) {
    var perRow = Math.max(1, Math.round(Math.sqrt(cells * 1.25)));
    var pitch = Math.max(2, Math.min(14, Math.floor(620 / perRow)));
    return {perRow: perRow, rows: Math.ceil(cells / perRow), pitch: pitch, size: pitch >= 4 ? pitch - 1 : pitch};
  }

  function swatch(element, colour) {
    element.style.background = colour;
  }

  // A small picture of each layer's glyph on an empty cell, as a data URL;
  // drawn once per layer and shared by every legend.
  var glyphPictures = {};
  function glyphPicture(layer) {
    if (!glyphPictures[layer]) {
      var ratio = window.devicePixelRatio || 1;
      var canvas = document.createElement('canvas');
      canvas.width = Math.round(13 * ratio);
      canvas.height = Math.round(13 * ratio);
      var context = canvas.getContext('2d');
      context.scale(ratio, ratio);
      context.fillStyle = EMPTY;
      context.fillRect(0, 0, 13, 13);
      context.fillStyle = '#e8edf5';
      glyph(function (x, y, w, h) { context.fillRect(x, y, w, h); }, layer, 2, 2, 9);
      glyphPictures[layer] = 'url(' + canvas.toDataURL('image/png') + ')';
    }
    return glyphPictures[layer];
  }

  // Cores past this size are not drawn (the project's cores stay far below).
  var LARGEST_CORE = 1 << 20;

  function coreMap(card, info) {
    var source = (tournament.core_maps || [])[info.source] || {};
    var cells = info.core_size;
    if (!(cells > 0 && cells <= LARGEST_CORE)) throw new Error('a core of ' + cells + ' cells is not drawn');
    var sides = Array.isArray(source.sides) ? source.sides : [];
    if (sides.length !== info.warriors.length) {
      throw new Error('pairing ' + card.getAttribute('data-pairing') + ': the map has ' + sides.length +
                      ' sides for ' + info.warriors.length + ' warriors');
    }
    var sets = sides.map(function (side, i) {
      if (side === null || typeof side !== 'object') throw new Error('side ' + i + ' of the map is not an object');
      var set = {owned: decodeBits(side.owned, cells, 'side ' + i + ' owned')};
      LAYERS.forEach(function (layer) { set[layer] = decodeBits(side[layer], cells, 'side ' + i + ' ' + layer); });
      return set;
    });

    // Owner of each cell: the first side whose "owned" set holds it, or -1.
    var owner = new Int16Array(cells).fill(-1);
    var held = sides.map(function () { return 0; });
    sets.forEach(function (set, side) {
      if (!set.owned) return;
      for (var c = 0; c < cells; ++c) {
        if (owner[c] < 0 && bit(set.owned, c)) {
          owner[c] = side;
          held[side]++;
        }
      }
    });
    var emptyCells = cells - held.reduce(function (a, b) { return a + b; }, 0);

    var grid = layout(cells);
    var canvas = card.querySelector('canvas.core-canvas');
    var ratio = window.devicePixelRatio || 1;
    var width = grid.perRow * grid.pitch + 1, height = grid.rows * grid.pitch + 1;
    canvas.width = Math.round(width * ratio);
    canvas.height = Math.round(height * ratio);
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
    var context = canvas.getContext('2d');
    var gap = grid.pitch - grid.size;

    var inputs = Array.prototype.slice.call(card.querySelectorAll('input[data-layer]'));

    // Pixels are written straight into one ImageData: a few array stores per
    // cell instead of a canvas call each.
    var stride = canvas.width, rowsOfPixels = canvas.height;
    var image = context.createImageData(stride, rowsOfPixels);
    var pixels = new Uint32Array(image.data.buffer);
    var colour = 0;
    // Fills the rectangle (x, y, w, h), in page pixels, with `colour`.
    function rect(x, y, w, h) {
      var x0 = Math.round(x * ratio), x1 = Math.min(stride, Math.round((x + w) * ratio));
      var y0 = Math.round(y * ratio), y1 = Math.min(rowsOfPixels, Math.round((y + h) * ratio));
      for (var row = y0; row < y1; ++row) {
        for (var at = row * stride + x0, end = row * stride + x1; at < end; ++at) pixels[at] = colour;
      }
    }
    var fills = [pixelOf(EMPTY)].concat(sides.map(function (_, i) { return pixelOf(sideColour(i)); }));

    function draw() {
      pixels.fill(pixelOf(GAP));
      for (var c = 0; c < cells; ++c) {
        colour = fills[owner[c] + 1];
        rect(gap + (c % grid.perRow) * grid.pitch, gap + Math.floor(c / grid.perRow) * grid.pitch, grid.size, grid.size);
      }
      inputs.forEach(function (input) {
        if (!input.checked) return;
        var s = +input.getAttribute('data-side'), layer = input.getAttribute('data-layer');
        var set = sets[s] && sets[s][layer];
        if (!set) return;
        colour = pixelOf(markColour(s));
        for (var c = 0; c < cells; ++c) {
          if (!bit(set, c)) continue;
          glyph(rect, layer, gap + (c % grid.perRow) * grid.pitch, gap + Math.floor(c / grid.perRow) * grid.pitch,
                grid.size);
        }
      });
      context.putImageData(image, 0, 0);
    }

    // Legend: swatches, cells held, the size of each layer.
    card.querySelectorAll('.swatch').forEach(function (element) {
      var side = element.getAttribute('data-side');
      swatch(element, side === 'empty' ? EMPTY : sideColour(+side));
    });
    card.querySelectorAll('.held[data-side]').forEach(function (element) {
      var side = element.getAttribute('data-side');
      element.textContent = formatNumber(side === 'empty' ? emptyCells : held[+side] || 0);
    });
    inputs.forEach(function (input) {
      var s = +input.getAttribute('data-side'), layer = input.getAttribute('data-layer');
      var set = sets[s] && sets[s][layer];
      var count = 0;
      if (set) for (var c = 0; c < cells; ++c) count += bit(set, c);
      input.disabled = !set;
      input.parentNode.querySelector('.count').textContent = set ? formatNumber(count) : '\u2013';
      input.addEventListener('change', draw);
    });

    // Hovering a cell tells its address, holder and layers.
    var infoLine = card.querySelector('.cell-info');
    canvas.addEventListener('mousemove', function (event) {
      var box = canvas.getBoundingClientRect();
      var column = Math.floor((event.clientX - box.left - gap / 2) / grid.pitch);
      var row = Math.floor((event.clientY - box.top - gap / 2) / grid.pitch);
      var c = row * grid.perRow + column;
      if (column < 0 || column >= grid.perRow || row < 0 || c >= cells) return;
      var parts = ['cell ' + c, owner[c] < 0 ? 'empty' : 'held by ' + nameOf(info.warriors[owner[c]])];
      sets.forEach(function (set, side) {
        var did = LAYERS.filter(function (layer) { return set[layer] && bit(set[layer], c); });
        if (did.length) parts.push(nameOf(info.warriors[side]) + ': ' + did.join(', '));
      });
      infoLine.textContent = parts.join(' \u00b7 ');
    });

    draw();
    card.redraw = draw;
    canvas.setAttribute('data-fill-colours',
        [EMPTY].concat(sides.map(function (_, i) { return sideColour(i); })).join(' '));
    canvas.setAttribute('data-held', [emptyCells].concat(held).join(' '));
  }

  part('core maps', function () {
    document.querySelectorAll('.glyph[data-layer]').forEach(function (element) {
      element.style.backgroundImage = glyphPicture(element.getAttribute('data-layer'));
    });
    (view.maps || []).forEach(function (info) {
      var card = document.getElementById('core-map-' + info.source);
      if (!card) return;
      part('core map of pairing ' + card.getAttribute('data-pairing'), function () { coreMap(card, info); });
    });
    // The toolbar switches one layer on or off in every map at once.
    document.querySelectorAll('input[data-all-layer]').forEach(function (toggle) {
      var layer = toggle.getAttribute('data-all-layer');
      toggle.addEventListener('change', function () {
        document.querySelectorAll('.core-map').forEach(function (card) {
          card.querySelectorAll('input[data-layer="' + layer + '"]').forEach(function (input) {
            if (!input.disabled) input.checked = toggle.checked;
          });
          if (card.redraw) card.redraw();
        });
      });
    });
  });

  // Where each drawn map lies on the page (left, top, width, height), and what
  // it shows, for tools that check a screenshot of the page.
  part('map boxes', function () {
    document.querySelectorAll('canvas.core-canvas[data-fill-colours]').forEach(function (canvas) {
      var box = canvas.getBoundingClientRect();
      canvas.setAttribute('data-box', [box.left + window.scrollX, box.top + window.scrollY, box.width, box.height]
          .map(Math.round).join(' '));
    });
  });

  document.documentElement.setAttribute('data-render-ms', String(Math.round(performance.now() - started)));
  document.documentElement.setAttribute('data-report-state', 'ready');
})();
