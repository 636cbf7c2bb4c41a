<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru_RU">
<context>
    <name>kadrion::FrameCheckOpener</name>
    <message>
        <source>Проверка по кадру внесена в площадку; сохраните площадку (Ctrl+S).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Проверка по кадру сохранена в площадке «%1».</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Площадка не сохранена: проверка по кадру внесена в неё, но не записана в файл.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kadrion::FrameCheckWindow</name>
    <message>
        <source>Проверка по кадру</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Кадр с камеры</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Изображения (*.png *.jpg *.jpeg);;Все файлы (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Величина</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>По кадру</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>По плану</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Разница</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Оценка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Открыть кадр…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Очистить углы</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить в площадку</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Кадр, углы и результат сохраняются в файле площадки</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Кадр «%1» не открыть: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Откройте кадр с установленной камеры и щёлкните четыре угла одного номера: левый верхний, правый верхний, правый нижний, левый нижний.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отмечено углов: %1 из 4. Следующий: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>План не доходит до этого расстояния: сравнивать не с чем.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Итог по кадру: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kadrion::FrameView</name>
    <message>
        <source>Кадр</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Щёлкните углы номера по часовой стрелке, начиная с левого верхнего; перетащите угол, чтобы поправить; колесо — масштаб, перетаскивание кадра — сдвиг; Backspace — отменить угол, Esc — очистить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Откройте кадр с камеры (PNG или JPEG)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kadrion::LanesPanel</name>
    <message>
        <source>Полосы и помехи</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Число полос:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Расстояние от опоры до ближнего края дороги, м; пусто — h − B/2 (траектория по центру полосы 1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Край дороги, м:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Высота центра номера над дорогой, м</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Высота номера, м:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>не выбран</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Машина, тень которой показана на рисунке</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Класс машины:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Полоса</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Центр, м</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Читаемый участок</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Кадров</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Состояние</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Класс</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Просвет: ближн. / опт. / дальн., м</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>В оптимальной, с</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>В потоке</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>В пробке</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Край дороги — число метров от −100 до 100, высота номера — от 0 до 5 (точка или запятая).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (расчётная)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> м (путь %1 м)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>никогда</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
