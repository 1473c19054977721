// The worker that runs the engine, so that a long "Cipher" or "Decode" never
// freezes the page. It follows the engine module in the same script.
//
// Texts move between JavaScript strings and the module's memory one code
// unit at a time: the browser's UTF-16 decoders turn a lone surrogate into
// U+FFFD and some stop at NUL, and a text must come back exactly as it was.
'use strict';

const Done = 0;
const Message = 2;
const Text = 0;
const Code = 1;

let engine = null;
const ready = VelmoraEngine().then((module) => {
  engine = module;
});

// Called by the engine between blocks and passes of a long "Cipher".
let lastProgress = 0;
function postProgress(step, blocks) {
  const now = Date.now();
  if (now - lastProgress >= 50) {
    lastProgress = now;
    postMessage({ kind: 'progress', step, blocks });
  }
}

class OutOfMemory extends Error {}

// Pointers past 2 GiB come back from the module as negative numbers.
const pointer = (p) => p >>> 0;

function units(p, n) {
  return new Uint16Array(engine.HEAPU16.buffer, p, n);
}

// Copies a field's content into the module's buffer for the text or the
// code: a string, or the code units or figures the page holds.
function put(which, content) {
  const p = pointer(engine._velmora_units(which, content.length));
  if (!p && content.length > 0) {
    throw new OutOfMemory();
  }
  const view = units(p, content.length);
  if (typeof content !== 'string') {
    view.set(content);
    return;
  }
  for (let i = 0; i < content.length; i++) {
    view[i] = content.charCodeAt(i);
  }
}

function putBytes(bytes) {
  const p = pointer(engine._velmora_bytes(bytes.length));
  if (!p && bytes.length > 0) {
    throw new OutOfMemory();
  }
  engine.HEAPU8.set(bytes, p);
  bytes.fill(0);
}

// The module's text as code units, for the page to hold.
function takeText() {
  const n = pointer(engine._velmora_text_length());
  const p = pointer(engine._velmora_text()) / 2;
  return engine.HEAPU16.slice(p, p + n);
}

// A ciphered text, one byte a figure (and CR, LF).
function takeFigures() {
  const n = pointer(engine._velmora_text_length());
  const p = pointer(engine._velmora_narrow());
  return engine.HEAPU8.slice(p, p + n);
}

// A save's bytes: FF FE, then the field's code units, little-endian, taken
// straight from the module's memory.
function takeSaveBytes() {
  const n = pointer(engine._velmora_text_length());
  const p = pointer(engine._velmora_text());
  const bytes = new Uint8Array(2 + 2 * n);
  bytes[0] = 0xff;
  bytes[1] = 0xfe;
  bytes.set(engine.HEAPU8.subarray(p, p + 2 * n), 2);
  return bytes;
}

// Long texts the page sent ahead in pieces, by the request's key.
const pieces = {};

function takePiece(piece) {
  if (piece.at === 0) {
    pieces[piece.key] = new piece.data.constructor(piece.total);
  }
  pieces[piece.key].set(piece.data, piece.at);
}

function content(request, key) {
  const value = request[key];
  return value && value.inPieces ? pieces[key] : value;
}

function forgetPieces() {
  for (const key of Object.keys(pieces)) {
    pieces[key].fill(0);
    delete pieces[key];
  }
}

function message() {
  const p = pointer(engine._velmora_message());
  let end = p;
  while (engine.HEAPU8[end] !== 0) {
    end++;
  }
  return new TextDecoder().decode(engine.HEAPU8.subarray(p, end));
}

const commands = {
  cipher(request) {
    put(Text, content(request, 'text'));
    put(Code, content(request, 'code'));
    const options = request.options;
    return [
      engine._velmora_cipher(request.codeChanged ? 1 : 0, options.lines ? 1 : 0, options.strong ? 1 : 0),
      takeFigures,
    ];
  },
  decode(request) {
    put(Text, content(request, 'text'));
    put(Code, content(request, 'code'));
    return [engine._velmora_decode(request.codeChanged ? 1 : 0), takeText];
  },
  open(request) {
    putBytes(new Uint8Array(request.bytes));
    return [engine._velmora_open(), takeText];
  },
  save(request) {
    put(Text, content(request, 'text'));
    return [engine._velmora_field(), takeSaveBytes];
  },
  // After a worker before this one gave out.
  outOfMemory() {
    engine._velmora_out_of_memory();
    return [Message, null];
  },
  // Before the page lets this worker go.
  forget() {
    engine._velmora_forget();
    return [Done, () => null];
  },
  droppable(request) {
    const name = new TextEncoder().encode(request.name + '\0');
    const p = pointer(engine._malloc(name.length));
    if (!p) {
      throw new OutOfMemory();
    }
    engine.HEAPU8.set(name, p);
    const status = engine._velmora_droppable(p);
    engine._free(p);
    return [status, () => null];
  },
};

function run(request) {
  const [status, take] = commands[request.op](request);
  const reply = {
    kind: 'done',
    id: request.id,
    status,
    codeTaken: engine._velmora_code_taken() === 1,
    memory: engine.HEAPU8.length,
  };
  if (status === Message) {
    reply.message = message();
  } else if (status === Done) {
    reply.result = take();
  }
  return reply;
}

onmessage = async (event) => {
  await ready;
  const request = event.data;
  if (request.op === 'piece') {
    takePiece(request);
    return;
  }
  let reply;
  try {
    reply = run(request);
  } catch (error) {
    // A string or buffer beyond what the browser can give is "Out of
    // memory", as a failed allocation in the module is.
    if (error instanceof OutOfMemory || error instanceof RangeError) {
      engine._velmora_out_of_memory();
    } else {
      engine._velmora_unknown_error();
    }
    reply = { kind: 'done', id: request.id, status: Message, message: message(), codeTaken: false };
  } finally {
    forgetPieces();
    if (engine) {
      engine._velmora_release();
    }
  }
  const transfer = ArrayBuffer.isView(reply.result) ? [reply.result.buffer] : [];
  postMessage(reply, transfer);
};
