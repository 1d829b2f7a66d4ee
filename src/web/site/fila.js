// The web view's pages: the location list, a location's courts and queue, and one team's
// place, kept live through the service's channel (and by polling while it refuses one).
'use strict';

(function () {
  const pagina = document.body.dataset.pagina;
  const estado = document.getElementById('estado');
  let relogio = 0; // service clock minus this device's, in ms
  let ultimo = null; // the last location state received

  function el(tag, classe, texto) {
    const e = document.createElement(tag);
    if (classe) e.className = classe;
    if (texto !== undefined) e.textContent = texto;
    return e;
  }

  function mostraEstado(texto, classe) {
    if (!texto) { estado.hidden = true; estado.textContent = ''; return; }
    estado.hidden = false;
    estado.className = 'estado ' + (classe || '');
    estado.textContent = texto;
  }

  function horas(minutos) {
    minutos = Math.max(0, minutos);
    const m = minutos % 60;
    return Math.floor(minutos / 60) + ':' + (m < 10 ? '0' : '') + m;
  }

  // As the public display counts: whole minutes played; the minute that reaches the limit
  // still reads "Restam 0:00", over from the first whole minute past it.
  function tempoDaQuadra(q) {
    if (!q.ocupada || q.inicio === undefined) return null;
    const segundos = Math.max(0, Math.floor((Date.now() + relogio - q.inicio) / 1000));
    const jogados = Math.floor(segundos / 60);
    const t = { jogando: 'Jogando ' + horas(jogados), restante: '', excedido: false };
    if (q.limiteMinutos > 0) {
      if (jogados > q.limiteMinutos) {
        t.excedido = true;
        t.restante = 'Excedido ' + horas(jogados - q.limiteMinutos);
      } else {
        t.restante = 'Restam ' + horas(Math.ceil((q.limiteMinutos * 60 - segundos) / 60));
      }
    }
    return t;
  }

  function posicaoTexto(p) { return p === 1 ? 'PRÓXIMO' : p + 'º'; }

  function esperaTexto(e) {
    return e.espera ? 'Espera estimada: ' + e.espera : '';
  }

  function membrosLista(membros) {
    const ul = el('ul', 'membros');
    for (const m of membros) {
      const li = el('li', 'membro');
      if (m.foto) {
        const img = el('img', 'foto');
        img.src = m.foto;
        img.alt = '';
        img.width = 60;
        img.height = 80;
        li.appendChild(img);
      }
      li.appendChild(el('span', 'nome', m.nome));
      ul.appendChild(li);
    }
    return ul;
  }

  function desenhaTempos() {
    for (const li of document.querySelectorAll('#quadras li.quadra.ocupada')) {
      const q = li._quadra;
      const t = tempoDaQuadra(q);
      if (!t) continue;
      li.querySelector('.jogando').textContent = t.jogando;
      const r = li.querySelector('.restante');
      r.textContent = t.restante;
      r.hidden = !t.restante;
      li.classList.toggle('excedido', t.excedido);
    }
  }

  function desenhaLocal(local) {
    document.getElementById('titulo').textContent = local.descricao || 'Local';
    document.title = (local.descricao || 'Local') + ' — Fila das quadras';
    const quadras = document.getElementById('quadras');
    quadras.replaceChildren();
    for (const q of local.quadras) {
      const li = el('li', 'quadra ' + (q.ocupada ? 'ocupada' : 'livre'));
      li.id = 'quadra-' + q.codigo;
      li._quadra = q;
      li.appendChild(el('h3', 'descricao', q.descricao));
      if (!q.ocupada) {
        li.appendChild(el('p', 'situacao', 'LIVRE'));
      } else {
        const nomes = el('ul', 'nomes');
        for (const n of q.nomes || []) nomes.appendChild(el('li', null, n));
        li.appendChild(nomes);
        li.appendChild(el('p', 'jogando', ''));
        const r = el('p', 'restante', '');
        li.appendChild(r);
      }
      quadras.appendChild(li);
    }
    const equipes = document.getElementById('equipes');
    equipes.replaceChildren();
    for (const e of local.equipes) {
      const li = el('li', 'equipe' + (e.posicao === 1 ? ' proxima' : ''));
      li.id = 'equipe-' + e.equipe;
      const h = el('h3');
      h.appendChild(el('span', 'posicao', posicaoTexto(e.posicao)));
      if (e.categoria) h.appendChild(el('span', 'categoria', e.categoria));
      li.appendChild(h);
      li.appendChild(membrosLista(e.membros));
      const espera = esperaTexto(e);
      if (espera) li.appendChild(el('p', 'espera', espera));
      const a = el('a', 'seguir', 'Acompanhar esta equipe');
      a.href = '/local/' + local.evento + '/equipe/' + encodeURIComponent(e.equipe);
      li.appendChild(a);
      equipes.appendChild(li);
    }
    document.getElementById('fila-vazia').hidden = local.equipes.length > 0;
    desenhaTempos();
  }

  function desenhaEquipe(local, equipe) {
    document.getElementById('link-local').textContent = 'Fila de ' + (local.descricao || 'o local');
    document.getElementById('link-local').href = '/local/' + local.evento;
    const e = local.equipes.find(function (x) { return x.equipe === equipe; });
    const posicao = document.getElementById('posicao');
    const frente = document.getElementById('frente');
    const espera = document.getElementById('espera');
    const membros = document.getElementById('membros');
    document.body.classList.toggle('fora-da-fila', !e);
    if (!e) {
      posicao.textContent = 'Esta equipe não está na fila';
      frente.textContent = 'Já foi chamada para a quadra ou saiu da fila.';
      espera.textContent = '';
      membros.replaceChildren();
      return;
    }
    posicao.textContent = e.posicao === 1 ? 'Sua equipe é a próxima' : e.posicao + 'º lugar';
    frente.textContent = e.posicao === 1 ? 'Fique atento ao chamado.'
      : (e.posicao === 2 ? '1 equipe à frente' : (e.posicao - 1) + ' equipes à frente');
    espera.textContent = esperaTexto(e);
    membros.replaceChildren(...Array.from(membrosLista(e.membros).children));
  }

  function recebe(m) {
    relogio = m.agora - Date.now();
    if (m.aguardando) { mostraEstado(m.mensagem || 'Aguardando o banco de dados...', 'aguardando'); return; }
    mostraEstado('');
    ultimo = m.local;
    if (pagina === 'local') desenhaLocal(m.local);
    else desenhaEquipe(m.local, decodeURIComponent(location.pathname.split('/')[4] || ''));
  }

  function busca(endereco) {
    return fetch(endereco, { cache: 'no-store' }).then(function (r) {
      return r.json().then(function (corpo) { return { status: r.status, corpo: corpo }; });
    });
  }

  function naoEncontrado() {
    mostraEstado('Local não encontrado.', 'erro');
  }

  // The live channel: a drop shows "reconectando" and tries again, sooner first; a refusal
  // for too many clients says so and falls back to reading every 30 s.
  function aoVivo(evento) {
    let espera = 1000;
    let consulta = null;
    function conecta() {
      const ws = new WebSocket((location.protocol === 'https:' ? 'wss://' : 'ws://') + location.host + '/ao-vivo/' + evento);
      ws.onopen = function () {
        espera = 1000;
        if (consulta) { clearInterval(consulta); consulta = null; }
      };
      ws.onmessage = function (ev) { recebe(JSON.parse(ev.data)); };
      ws.onclose = function (ev) {
        if (ev.code === 1008) { naoEncontrado(); return; }
        if (ev.code === 4029) {
          mostraEstado('Muitas pessoas acompanhando agora: a página se atualiza a cada 30 segundos.', 'limite');
          if (!consulta) consulta = setInterval(function () { carrega(evento, false); }, 30000);
          setTimeout(conecta, 60000);
          return;
        }
        if (ev.code === 4503) mostraEstado('Aguardando o banco de dados...', 'aguardando');
        else mostraEstado('reconectando…', 'reconectando');
        setTimeout(conecta, espera);
        espera = Math.min(espera * 2, 10000);
      };
    }
    conecta();
  }

  function carrega(evento, inicial) {
    return busca('/api/local/' + evento).then(function (r) {
      if (r.status === 404) { naoEncontrado(); return; }
      if (r.status === 503) { mostraEstado('Aguardando o banco de dados...', 'aguardando'); return; }
      recebe(r.corpo);
    }).catch(function () {
      if (inicial) mostraEstado('reconectando…', 'reconectando');
    });
  }

  function locais() {
    busca('/api/locais').then(function (r) {
      if (r.status !== 200) { mostraEstado('Aguardando o banco de dados...', 'aguardando'); setTimeout(locais, 5000); return; }
      mostraEstado('');
      const ul = document.getElementById('locais');
      ul.replaceChildren();
      for (const l of r.corpo.locais) {
        const li = el('li');
        const a = el('a', null, l.descricao);
        a.href = '/local/' + l.codigo;
        li.appendChild(a);
        ul.appendChild(li);
      }
      document.getElementById('sem-locais').hidden = r.corpo.locais.length > 0;
    }).catch(function () { mostraEstado('reconectando…', 'reconectando'); setTimeout(locais, 5000); });
  }

  if (pagina === 'locais') {
    locais();
  } else {
    const evento = location.pathname.split('/')[2];
    carrega(evento, true).then(function () { aoVivo(evento); });
    setInterval(function () { if (ultimo && pagina === 'local') desenhaTempos(); }, 15000);
  }
})();
