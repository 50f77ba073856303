// The replay page's player: decodes the record (#replay-data, laid out in
// docs/replay.md) once, keeps a snapshot of the round's state every KEY
// cycles, and shows any cycle by copying the snapshot before it and applying
// the steps from there. Draws the core, the process-count chart and the
// counters; plays, pauses, steps and seeks.
//
// For tests and scripts: window.VelderanReplay = {seek(c), state(), play(),
// pause(), cycles}; the page's address may end in #cycle=C (seek there on
// load), &state (write state() as JSON into #replay-state), &play (play at
// full speed) and &measure (time seeks, into data-seek-ms).
(function () {
  'use strict';
  var started = performance.now();
  var root = document.documentElement;
  var meta = JSON.parse(document.getElementById('replay-meta').textContent);

  // ---- The record -----------------------------------------------------------

  var binary = atob(document.getElementById('replay-data').textContent.trim());
  var bytes = new Uint8Array(binary.length);
  for (var i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  binary = null;
  var pos = 0;
  function num() {
    var value = 0, scale = 1, b;
    do {
      b = bytes[pos++];
      value += (b & 0x7f) * scale;
      scale *= 128;
    } while (b & 0x80);
    return value;
  }
  function sig() {
    var v = num();
    return v % 2 ? -(v + 1) / 2 : v / 2;
  }
  function half() {
    var v = bytes[pos] | (bytes[pos + 1] << 8);
    pos += 2;
    return v;
  }

  var N = num(), CYCLES = num(), W = num(), STEPS = num(), KINDS = num();
  var cellOp = new Uint8Array(KINDS), cellModes = new Uint8Array(KINDS);
  var cellA = new Uint16Array(KINDS), cellB = new Uint16Array(KINDS);
  for (var k = 0; k < KINDS; ++k) {
    cellOp[k] = bytes[pos++];
    cellModes[k] = bytes[pos++];
    cellA[k] = half();
    cellB[k] = half();
  }
  var startCore = new Uint32Array(N);
  for (var c0 = 0; c0 < N; ++c0) startCore[c0] = num();

  function wrap(a) { a %= N; return a < 0 ? a + N : a; }

  var SPAWNED = 1, DIED = 2, OWNERS = 4, MARKS = 8, COUNTERS = 16, NEW_CYCLE = 32, WRITE_SHIFT = 6;
  var stepWarrior = new Uint16Array(STEPS), stepAddress = new Int32Array(STEPS), stepCycle = new Int32Array(STEPS);
  var stepSpawn = new Int32Array(STEPS), stepFlags = new Uint32Array(STEPS);
  var firstWrite = new Uint32Array(STEPS + 1), firstOwner = new Uint32Array(STEPS + 1);
  var firstMark = new Uint32Array(STEPS + 1), firstCounter = new Uint32Array(STEPS + 1);
  var writeAt = [], writeCell = [], ownerAt = [], ownerWho = [], markAt = [], markBits = [], counterKey = [], counterDelta = [];
  var cycleStart = new Int32Array(CYCLES + 2);
  var processesAt = new Int32Array((CYCLES + 1) * W);  // per cycle, per warrior
  var previous = [], running = [];
  meta.warriors.forEach(function (w, n) {
    previous[n] = w.start < 0 ? 0 : w.start;
    running[n] = w.start < 0 ? 0 : 1;
    processesAt[n] = running[n];
  });
  var cycle = 0;
  for (var s = 0; s < STEPS; ++s) {
    var w = num(), flags = num();
    if (flags & NEW_CYCLE) {
      if (cycle > 0) for (var p = 0; p < W; ++p) processesAt[cycle * W + p] = running[p];
      cycleStart[++cycle] = s;
    }
    var at = wrap(previous[w] + sig());
    previous[w] = at;
    stepWarrior[s] = w;
    stepAddress[s] = at;
    stepCycle[s] = cycle;
    stepFlags[s] = flags;
    stepSpawn[s] = flags & SPAWNED ? wrap(at + sig()) : -1;
    running[w] += (flags & SPAWNED ? 1 : 0) - (flags & DIED ? 1 : 0);
    firstWrite[s] = writeAt.length;
    for (var n = flags >>> WRITE_SHIFT; n > 0; --n) {
      writeAt.push(wrap(at + sig()));
      writeCell.push(num());
    }
    firstOwner[s] = ownerAt.length;
    if (flags & OWNERS)
      for (n = num(); n > 0; --n) {
        ownerAt.push(wrap(at + sig()));
        ownerWho.push(num());
      }
    firstMark[s] = markAt.length;
    if (flags & MARKS)
      for (n = num(); n > 0; --n) {
        markAt.push(wrap(at + sig()));
        markBits.push(bytes[pos++]);
      }
    firstCounter[s] = counterKey.length;
    if (flags & COUNTERS)
      for (n = num(); n > 0; --n) {
        counterKey.push(num());
        counterDelta.push(sig());
      }
  }
  if (cycle > 0) for (p = 0; p < W; ++p) processesAt[cycle * W + p] = running[p];
  firstWrite[STEPS] = writeAt.length;
  firstOwner[STEPS] = ownerAt.length;
  firstMark[STEPS] = markAt.length;
  firstCounter[STEPS] = counterKey.length;
  cycleStart[CYCLES + 1] = STEPS;
  if (pos !== bytes.length || cycle !== CYCLES) throw new Error('the replay data is damaged');
  bytes = null;

  // ---- The round's state at a cycle -------------------------------------------

  var COUNTER_COUNT = meta.counter_names.length;
  function newState() {
    return {
      cycle: 0,
      cell: new Uint32Array(N),
      writer: new Int16Array(N),    // -1: not written since the core was filled
      written: new Int32Array(N),   // the cycle of that write, 0: placed
      owners: new Uint8Array(W * N),
      layers: new Uint8Array(W * N),  // ORDER LAYER: executed, bombed, stunned, spawned bits
      counters: new Int32Array(W * COUNTER_COUNT),
      processes: new Int32Array(W)
    };
  }
  function copyState(from, to) {
    to.cycle = from.cycle;
    ['cell', 'writer', 'written', 'owners', 'layers', 'counters', 'processes'].forEach(function (key) {
      to[key].set(from[key]);
    });
  }
  function cloneState(from) {
    var to = newState();
    copyState(from, to);
    return to;
  }
  function initialState() {
    var state = newState();
    state.cell.set(startCore);
    state.writer.fill(-1);
    meta.warriors.forEach(function (w, n) {
      for (var k = 0; k < w.length; ++k) {
        var c = (w.position + k) % N;
        state.writer[c] = n;
        state.owners[n * N + c] = 1;
      }
      for (k = 0; k < COUNTER_COUNT; ++k) state.counters[n * COUNTER_COUNT + k] = w.counters[k];
      state.processes[n] = w.start < 0 ? 0 : 1;
    });
    return state;
  }
  function apply(state, s) {
    var w = stepWarrior[s], when = stepCycle[s], k, a;
    for (k = firstWrite[s]; k < firstWrite[s + 1]; ++k) {
      a = writeAt[k];
      state.cell[a] = writeCell[k];
      state.writer[a] = w;
      state.written[a] = when;
    }
    for (k = firstOwner[s]; k < firstOwner[s + 1]; ++k) {
      a = ownerAt[k];
      var who = ownerWho[k] >> 1, owns = ownerWho[k] & 1;
      state.owners[who * N + a] = owns;
      if (owns && who === w && state.writer[a] !== w) {
        state.writer[a] = w;
        state.written[a] = when;
      }
    }
    for (k = firstMark[s]; k < firstMark[s + 1]; ++k) state.layers[w * N + markAt[k]] |= markBits[k];
    for (k = firstCounter[s]; k < firstCounter[s + 1]; ++k) state.counters[counterKey[k]] += counterDelta[k];
    var flags = stepFlags[s];
    state.processes[w] += (flags & SPAWNED ? 1 : 0) - (flags & DIED ? 1 : 0);
  }
  // Moves `state` forward to the end of cycle `to` (>= its cycle).
  function advance(state, to) {
    for (var s = cycleStart[state.cycle + 1], end = cycleStart[to + 1]; s < end; ++s) apply(state, s);
    state.cycle = to;
  }

  var KEY = Math.max(50, Math.ceil(CYCLES / 120));
  var keyframes = [];
  var current = initialState();
  keyframes.push(cloneState(current));
  for (var kc = KEY; kc <= CYCLES; kc += KEY) {
    advance(current, kc);
    keyframes.push(cloneState(current));
  }
  // Puts the state of cycle `to` into `state`: the snapshot before it, then
  // the steps from there (or from the state itself when it is just behind).
  function seekState(state, to) {
    to = Math.max(0, Math.min(CYCLES, Math.round(to)));
    if (!(to >= state.cycle && to - state.cycle <= KEY)) copyState(keyframes[Math.floor(to / KEY)], state);
    advance(state, to);
    return state;
  }
  seekState(current, 0);

  // ---- Text --------------------------------------------------------------------

  function operand(mode, value) { return meta.modes[mode] + (value > N / 2 ? value - N : value); }
  function cellText(kind) {
    var op = cellOp[kind] >> 3, modifier = cellOp[kind] & 7, modes = cellModes[kind];
    var text = (op < meta.opcodes.length ? meta.opcodes[op] : 'OP#' + op) +
        (modifier < meta.modifiers.length ? meta.modifiers[modifier] : '.M' + modifier);
    text += ' ' + operand(modes & 7, cellA[kind]) + ', ' + operand((modes >> 3) & 7, cellB[kind]);
    if (modes >= 64) text += ' (modes byte ' + modes + ')';
    return text;
  }
  function group(value) { return String(value).replace(/\B(?=(\d{3})+(?!\d))/g, '\u202f'); }
  function name(w) { return meta.warriors[w].name; }
  function plural(n, one, many) { return group(n) + ' ' + (n === 1 ? one : many); }

  // ---- Colours -------------------------------------------------------------------

  var PALETTE = ['#4e9bf5', '#f59f3a', '#4fd18b', '#ee5d7d', '#b07cf0', '#f2d94e', '#3fd0d4', '#d08a5c',
                 '#a3b1c2', '#ff7ad9'];
  var EMPTY = [28, 34, 45];
  function hex(rgb) {
    return '#' + rgb.map(function (v) { return ('0' + Math.max(0, Math.min(255, Math.round(v))).toString(16)).slice(-2); }).join('');
  }
  function sideRgb(side) {
    if (side < PALETTE.length) return [1, 3, 5].map(function (i) { return parseInt(PALETTE[side].substr(i, 2), 16); });
    var h = (side * 137.508) % 360 / 60, c = 0.62, x = c * (1 - Math.abs(h % 2 - 1)), m = 0.3;
    var rgb = h < 1 ? [c, x, 0] : h < 2 ? [x, c, 0] : h < 3 ? [0, c, x] : h < 4 ? [0, x, c] : h < 5 ? [x, 0, c] : [c, 0, x];
    return rgb.map(function (v) { return (v + m) * 255; });
  }
  var LITTLE = new Uint8Array(new Uint32Array([1]).buffer)[0] === 1;
  function pixel(rgb) {
    var r = Math.round(rgb[0]), g = Math.round(rgb[1]), b = Math.round(rgb[2]);
    return LITTLE ? ((255 << 24) | (b << 16) | (g << 8) | r) >>> 0 : ((r << 24) | (g << 16) | (b << 8) | 255) >>> 0;
  }
  // Per warrior: code, data (a DAT written by it) and mark colours.
  var codeFill = [], dataFill = [], markFill = [];
  for (var side = 0; side < W; ++side) {
    var rgb = sideRgb(side);
    codeFill.push(pixel(rgb));
    dataFill.push(pixel(rgb.map(function (v, i) { return EMPTY[i] + (v - EMPTY[i]) * 0.45; })));
    markFill.push(pixel(rgb.map(function (v) { return v + (255 - v) * 0.75; })));
  }
  var emptyFill = pixel(EMPTY), white = pixel([255, 255, 255]);

  // ---- The page ---------------------------------------------------------------------

  function element(tag, attributes, parent, text) {
    var e = document.createElement(tag);
    Object.keys(attributes || {}).forEach(function (key) { e.setAttribute(key, attributes[key]); });
    if (text !== undefined) e.textContent = text;
    if (parent) parent.appendChild(e);
    return e;
  }
  var main = document.getElementById('replay');
  main.textContent = '';
  var stage = element('section', {class: 'stage'}, main);
  var left = element('div', {class: 'left'}, stage);
  var right = element('div', {class: 'right'}, stage);

  var controls = element('div', {class: 'controls'}, left);
  var toStart = element('button', {type: 'button', title: 'first cycle'}, controls, '\u25c0\u25c0');
  var back = element('button', {type: 'button', title: 'one cycle back'}, controls, '\u25c0');
  var playButton = element('button', {type: 'button', title: 'play or pause (space)', class: 'play'}, controls, 'play');
  var forward = element('button', {type: 'button', title: 'one cycle forward'}, controls, '\u25b6');
  var toEnd = element('button', {type: 'button', title: 'last cycle'}, controls, '\u25b6\u25b6');
  var slider = element('input', {type: 'range', min: '0', max: String(CYCLES), value: '0', step: '1',
                                 class: 'slider', 'aria-label': 'cycle'}, controls);
  var cycleLabel = element('span', {class: 'cycle'}, controls);
  var speed = element('select', {'aria-label': 'speed', title: 'cycles a second'}, controls);
  [1, 10, 100, 1000, 10000, 100000].forEach(function (v) {
    element('option', {value: String(v)}, speed, group(v) + ' cycles/s');
  });
  speed.value = String(CYCLES > 20000 ? 1000 : 100);

  var cols = Math.ceil(Math.sqrt(N * 1.25));
  var rows = Math.ceil(N / cols);
  var size = Math.max(2, Math.min(12, Math.floor(760 / cols)));
  var core = element('canvas', {class: 'core', width: String(cols * size), height: String(rows * size)}, left);
  var hover = element('p', {class: 'hover'}, left, 'Point at a cell to read it.');
  var layerBox = element('p', {class: 'layers'}, left, 'Also mark the cells each warrior has, so far: ');
  var LAYERS = ['executed', 'bombed', 'stunned', 'spawned'];  // ORDER LAYER
  var shownLayers = [false, false, false, false];
  LAYERS.forEach(function (layer, l) {
    var label = element('label', {}, layerBox);
    var box = element('input', {type: 'checkbox'}, label);
    label.appendChild(document.createTextNode(' ' + layer + ' '));
    box.addEventListener('change', function () { shownLayers[l] = box.checked; draw(); });
  });
  var chart = element('canvas', {class: 'chart', width: String(cols * size), height: '140'}, left);
  element('p', {class: 'caption'}, left, 'Processes of each warrior over the round; click or drag to go to a cycle.');

  var legend = element('ul', {class: 'legend'}, right);
  meta.warriors.forEach(function (w, n) {
    var item = element('li', {}, legend);
    element('span', {class: 'swatch', style: 'background:' + hex(sideRgb(n))}, item);
    element('span', {}, item, w.name);
  });
  var status = element('p', {class: 'status'}, right);
  var table = element('table', {class: 'counters'}, right);
  var head = element('tr', {}, element('thead', {}, table));
  element('th', {}, head, 'at the cursor');
  meta.warriors.forEach(function (w) { element('th', {}, head, w.name); });
  var body = element('tbody', {}, table);
  var cellsOf = [];
  ['processes', 'next process'].concat(meta.counter_names).forEach(function (label) {
    var row = element('tr', {}, body);
    element('th', {}, row, label);
    var tds = [];
    for (var n = 0; n < W; ++n) tds.push(element('td', {}, row));
    cellsOf.push(tds);
  });
  element('h2', {}, right, 'How the round ended');
  element('p', {class: 'end'}, right, meta.end_text);

  // ---- Drawing ------------------------------------------------------------------------

  var coreContext = core.getContext('2d');
  var image = coreContext.createImageData(core.width, core.height);
  var pixels = new Uint32Array(image.data.buffer);
  function rect(x, y, w, h, colour) {
    for (var row = y; row < y + h; ++row)
      for (var at = row * core.width + x, end = at + w; at < end; ++at) pixels[at] = colour;
  }
  function nextProcesses(state) {
    var next = [];
    for (var n = 0; n < W; ++n) next.push(-1);
    if (state.cycle >= CYCLES) return meta.warriors.map(function (w) { return w.end_processes > 0 ? w.end_next : -1; });
    for (var s = cycleStart[state.cycle + 1]; s < cycleStart[state.cycle + 2]; ++s) next[stepWarrior[s]] = stepAddress[s];
    return next;
  }
  function executed(state) {
    var list = [];
    if (state.cycle > 0)
      for (var s = cycleStart[state.cycle]; s < cycleStart[state.cycle + 1]; ++s) list.push(stepAddress[s]);
    return list;
  }
  function drawCore() {
    var state = current, x, y, c;
    pixels.fill(emptyFill);
    for (c = 0; c < N; ++c) {
      var w = state.writer[c];
      if (w < 0) continue;
      x = (c % cols) * size;
      y = Math.floor(c / cols) * size;
      var fill = cellOp[state.cell[c]] >> 3 === 0 ? dataFill[w] : codeFill[w];
      rect(x, y, size - (size > 3 ? 1 : 0), size - (size > 3 ? 1 : 0), fill);
    }
    var dot = Math.max(1, Math.round(size * 0.34)), offset = Math.floor((size - dot) / 2);
    for (var l = 0; l < 4; ++l) {
      if (!shownLayers[l]) continue;
      for (w = 0; w < W; ++w)
        for (c = 0; c < N; ++c) {
          if (!(state.layers[w * N + c] & (1 << l))) continue;
          x = (c % cols) * size;
          y = Math.floor(c / cols) * size;
          if (l === 0) rect(x + offset, y + offset, dot, dot, markFill[w]);
          else if (l === 1) rect(x, y, size - 1, 1, markFill[w]);
          else if (l === 2) rect(x, y + offset, size - 1, dot, markFill[w]);
          else rect(x, y, 1, size - 1, markFill[w]);
        }
    }
    executed(state).forEach(function (a) {
      x = (a % cols) * size;
      y = Math.floor(a / cols) * size;
      rect(x, y, size, 1, white);
      rect(x, y + size - 1, size, 1, white);
      rect(x, y, 1, size, white);
      rect(x + size - 1, y, 1, size, white);
    });
    nextProcesses(state).forEach(function (a, w) {
      if (a < 0) return;
      x = (a % cols) * size;
      y = Math.floor(a / cols) * size;
      var big = Math.max(1, size - 4);
      rect(x + Math.floor((size - big) / 2), y + Math.floor((size - big) / 2), big, big, markFill[w]);
    });
    coreContext.putImageData(image, 0, 0);
  }

  var chartContext = chart.getContext('2d');
  var chartImage = null;
  var maxProcesses = 1;
  for (i = 0; i < processesAt.length; ++i) if (processesAt[i] > maxProcesses) maxProcesses = processesAt[i];
  function chartX(c) { return 40 + (chart.width - 48) * (CYCLES > 0 ? c / CYCLES : 0); }
  function drawChartBase() {
    var g = chartContext, width = chart.width, height = chart.height, top = 8, bottom = height - 20;
    g.fillStyle = '#ffffff';
    g.fillRect(0, 0, width, height);
    g.strokeStyle = '#e3e7ee';
    g.beginPath();
    g.moveTo(40, bottom + 0.5);
    g.lineTo(width - 8, bottom + 0.5);
    g.stroke();
    g.fillStyle = '#6b7588';
    g.font = '11px system-ui, sans-serif';
    g.fillText(group(maxProcesses), 2, top + 8);
    g.fillText('0', 28, bottom);
    g.fillText('cycle 0', 40, height - 5);
    var last = 'cycle ' + group(CYCLES);
    g.fillText(last, width - 8 - g.measureText(last).width, height - 5);
    var columns = width - 48;
    for (var w = 0; w < W; ++w) {
      g.strokeStyle = hex(sideRgb(w));
      g.lineWidth = 1.5;
      g.beginPath();
      for (var x = 0; x <= columns; ++x) {
        var from = Math.floor(CYCLES * x / (columns + 1)), to = Math.max(from, Math.floor(CYCLES * (x + 1) / (columns + 1)));
        var most = 0;
        for (var c = from; c <= to; ++c) most = Math.max(most, processesAt[c * W + w]);
        var y = bottom - (bottom - top) * most / maxProcesses;
        if (x === 0) g.moveTo(40 + x, y); else g.lineTo(40 + x, y);
      }
      g.stroke();
    }
    chartImage = g.getImageData(0, 0, width, height);
  }
  function drawChart() {
    chartContext.putImageData(chartImage, 0, 0);
    var x = Math.round(chartX(current.cycle)) + 0.5;
    chartContext.strokeStyle = '#1d2330';
    chartContext.lineWidth = 1;
    chartContext.beginPath();
    chartContext.moveTo(x, 4);
    chartContext.lineTo(x, chart.height - 18);
    chartContext.stroke();
  }

  function drawTable() {
    var state = current, next = nextProcesses(state);
    for (var w = 0; w < W; ++w) {
      cellsOf[0][w].textContent = group(state.processes[w]);
      cellsOf[1][w].textContent = next[w] < 0 ? '\u2013' : String(next[w]);
      for (var k = 0; k < COUNTER_COUNT; ++k) cellsOf[k + 2][w].textContent = group(state.counters[w * COUNTER_COUNT + k]);
    }
    var parts = [];
    meta.warriors.forEach(function (w, n) {
      if (w.start < 0) parts.push(w.name + ' was not placed');
      else if (w.died_cycle > 0 && w.died_cycle <= state.cycle) parts.push(w.name + ' died in cycle ' + group(w.died_cycle));
      else parts.push(w.name + ': ' + plural(state.processes[n], 'process', 'processes'));
    });
    status.textContent = 'Cycle ' + group(state.cycle) + ' of ' + group(CYCLES) + ' \u00b7 ' + parts.join(' \u00b7 ');
  }

  var pointed = -1;
  function drawHover() {
    if (pointed < 0) return;
    var state = current, w = state.writer[pointed];
    var who = w < 0 ? 'not written since the core was filled'
        : state.written[pointed] === 0 ? 'placed with ' + name(w) + '\u2019s code'
        : 'written by ' + name(w) + ' in cycle ' + group(state.written[pointed]);
    hover.textContent = 'Cell ' + pointed + ': ' + cellText(state.cell[pointed]) + ' \u2014 ' + who;
  }

  function draw() {
    drawCore();
    drawChart();
    drawTable();
    drawHover();
    slider.value = String(current.cycle);
    cycleLabel.textContent = 'cycle ' + group(current.cycle) + ' / ' + group(CYCLES);
    root.setAttribute('data-replay-cycle', String(current.cycle));
  }
  function seek(to) {
    seekState(current, to);
    draw();
    return current.cycle;
  }

  // ---- Playing --------------------------------------------------------------------

  var timer = null, last = 0, carried = 0;
  function tick() {
    var now = performance.now();
    carried += Number(speed.value) * (now - last) / 1000;
    last = now;
    var steps = Math.floor(carried);
    carried -= steps;
    if (steps > 0) seek(Math.min(CYCLES, current.cycle + steps));
    if (current.cycle >= CYCLES) pause();
    else timer = setTimeout(tick, 30);
  }
  function play() {
    if (timer !== null) return;
    if (current.cycle >= CYCLES) seek(0);
    last = performance.now();
    carried = 0;
    playButton.textContent = 'pause';
    root.setAttribute('data-replay-playing', 'yes');
    timer = setTimeout(tick, 30);
  }
  function pause() {
    if (timer !== null) clearTimeout(timer);
    timer = null;
    playButton.textContent = 'play';
    root.setAttribute('data-replay-playing', 'no');
  }
  playButton.addEventListener('click', function () { if (timer === null) play(); else pause(); });
  back.addEventListener('click', function () { pause(); seek(current.cycle - 1); });
  forward.addEventListener('click', function () { pause(); seek(current.cycle + 1); });
  toStart.addEventListener('click', function () { pause(); seek(0); });
  toEnd.addEventListener('click', function () { pause(); seek(CYCLES); });
  slider.addEventListener('input', function () { seek(Number(slider.value)); });
  document.addEventListener('keydown', function (event) {
    if (event.target && event.target.tagName === 'SELECT') return;
    if (event.key === ' ') { event.preventDefault(); if (timer === null) play(); else pause(); }
    else if (event.key === 'ArrowRight' && event.target !== slider) { pause(); seek(current.cycle + 1); }
    else if (event.key === 'ArrowLeft' && event.target !== slider) { pause(); seek(current.cycle - 1); }
  });
  core.addEventListener('mousemove', function (event) {
    var box = core.getBoundingClientRect();
    var x = Math.floor((event.clientX - box.left) * core.width / box.width / size);
    var y = Math.floor((event.clientY - box.top) * core.height / box.height / size);
    var c = y * cols + x;
    pointed = x >= 0 && x < cols && c >= 0 && c < N ? c : -1;
    drawHover();
  });
  var dragging = false;
  function chartSeek(event) {
    var box = chart.getBoundingClientRect();
    var x = (event.clientX - box.left) * chart.width / box.width;
    seek(CYCLES * (x - 40) / (chart.width - 48));
  }
  chart.addEventListener('mousedown', function (event) { dragging = true; pause(); chartSeek(event); });
  chart.addEventListener('mousemove', function (event) { if (dragging) chartSeek(event); });
  window.addEventListener('mouseup', function () { dragging = false; });

  // ---- For tests and scripts ----------------------------------------------------------

  function setBase64(set) {
    var text = '';
    for (var b = 0; b < (N + 7) >> 3; ++b) {
      var v = 0;
      for (var bit = 0; bit < 8; ++bit) if (b * 8 + bit < N && set(b * 8 + bit)) v |= 1 << bit;
      text += String.fromCharCode(v);
    }
    return btoa(text);
  }
  function state() {
    var s = current, core = [], writers = [], maps = [];
    for (var c = 0; c < N; ++c) {
      core.push(cellText(s.cell[c]));
      writers.push(s.writer[c]);
    }
    for (var w = 0; w < W; ++w) {
      var map = {owned: setBase64(function (c) { return s.owners[w * N + c] === 1; })};
      LAYERS.forEach(function (layer, l) { map[layer] = setBase64(function (c) { return (s.layers[w * N + c] >> l) & 1; }); });
      maps.push(map);
    }
    var counters = [];
    for (w = 0; w < W; ++w) counters.push(Array.prototype.slice.call(s.counters, w * COUNTER_COUNT, (w + 1) * COUNTER_COUNT));
    return {cycle: s.cycle, processes: Array.prototype.slice.call(s.processes), next: nextProcesses(s),
            executed: executed(s), counters: counters, core: core, writers: writers, maps: maps};
  }
  window.VelderanReplay = {seek: seek, state: state, play: play, pause: pause, cycles: CYCLES};

  drawChartBase();
  draw();
  root.setAttribute('data-load-ms', String(Math.round(performance.now() - started)));
  var options = {};
  location.hash.replace(/^#/, '').split('&').forEach(function (part) {
    var kv = part.split('=');
    if (kv[0]) options[kv[0]] = kv.length > 1 ? kv[1] : '';
  });
  if (options.measure !== undefined) {
    var worst = 0;
    for (var t = 0; t < 24; ++t) {
      var before = performance.now();
      seek(Math.floor(CYCLES * ((t * 7919) % 24 + 0.5) / 24));
      worst = Math.max(worst, performance.now() - before);
    }
    root.setAttribute('data-seek-ms', worst.toFixed(1));
  }
  if (options.cycle !== undefined) seek(Number(options.cycle));
  if (options.state !== undefined) document.getElementById('replay-state').textContent = JSON.stringify(state());
  if (options.play !== undefined) {
    speed.value = '100000';
    play();
  }
  root.setAttribute('data-replay-state', 'ready');
})();
